/*
 * Keeps a minimap screen in step with the battle. A MinimapProcessors object holds a list of
 * processors chosen for the corner, the full screen or the spawn panel, and Execute runs them in
 * the order they were added. They read the client, server and meta contexts and write to the one
 * screen from the scope. Those for robots, bosses and beacons share a round: see the ids of a
 * group, make markers for new ones, then remove the markers whose ids were not seen.
 */
#include "client/battle/hud/minimap/minimap_processors.h"

#include "client/battle/hud/minimap/minimap_screen.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/zone_components.h"
#include "shared/views/hierarchy.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.UI.Minimap.MinimapSyncContestZoneProcessor");

using Scope = MinimapProcessors::Scope;

// An entity without a position counts as standing at the world's origin.
template <class TEntity>
Vector2 GroundPositionOf(const TEntity& entity) {
    return entity.hasPosition() ? MinimapManager::OnGround(entity.position().value) : Vector2::Zero;
}

/// The ids that have a marker. Those that a frame does not see lose it.
template <class Id>
class ShownIds {
public:
    /// True for an id that has a marker already.
    bool See(Id id) {
        // Noted even if the caller then makes no marker. An id that was seen but not shown has no
        // effect in RemoveUnseen.
        _seen.push_back(id);
        return std::ranges::count(_shown, id) > 0;
    }
    void Show(Id id) { _shown.push_back(id); }

    /// Ends the frame.
    void RemoveUnseen(std::invocable<Id> auto remove) {
        // With 1 and 2 shown and 2 and 3 seen, 1 is removed. If the caller passed 3 to Show in
        // this frame, 2 and 3 remain.
        std::erase_if(_shown, [&](Id id) {
            const bool isGone = std::ranges::count(_seen, id) == 0;
            if (isGone) {
                remove(id);
            }
            return isGone;
        });
        // Otherwise ids from earlier frames would still count as seen, and their markers would
        // stay.
        _seen.clear();
    }

private:
    // Kept across frames, while _seen covers just the current one.
    std::vector<Id> _shown;
    std::vector<Id> _seen;
};

// Lookups that the processors share. It keeps references to the contexts and the screen, so both
// must outlive it.
class BaseMinimapEntityProcessor : public IMinimapEntityProcessor {
public:
    explicit BaseMinimapEntityProcessor(const Scope& scope)
        : _contexts(scope.contexts), _client(scope.contexts.client()), _server(scope.contexts.server()),
          _screen(scope.screen) {}

protected:
    // Empty if the actor is unknown or has no team yet. Callers must handle that apart from a real
    // side.
    Maybe<Team> TeamOf(RukActorId actorId) const {
        const ServerEntity* actor = _server.FindActor(actorId);
        return actor && actor->hasTeam() ? Some(actor->team().value) : std::nullopt;
    }

    Maybe<Team> LocalTeam() const { return _client.hasLocalPlayer() ? TeamOf(_client.localPlayer().Id) : std::nullopt; }

    // Null unless the player is in the spectator state and has a target that the server context
    // still holds.
    const ServerEntity* SpectatedRobot() const {
        const ClientEntity* player = _client.localPlayerEntity();
        return player && player->isSpectatorState() && player->hasSpectatorWatchTarget()
                   ? _server.FindEntity(player->spectatorWatchTarget().watchTarget)
                   : nullptr;
    }

    /// Of the player's own robot, or without one of the robot that the player watches.
    Maybe<Vector2> WatchedPosition(RukActorId playerId) const {
        const ServerEntity* actor = _server.FindActor(playerId);
        const ServerEntity* own =
            actor && actor->hasSpawnedCharacter() ? _server.FindEntity(actor->spawnedCharacter().CharacterId) : nullptr;
        // An own robot that has no position yet counts as none, so the watched robot can stand in
        // for it.
        const ServerEntity* robot = own && own->hasPosition() ? own : SpectatedRobot();
        return robot && robot->hasPosition() ? Some(GroundPositionOf(*robot)) : std::nullopt;
    }

    Contexts& _contexts;
    ClientContext& _client;
    ServerContext& _server;
    GuiControllerMinimapScreen& _screen;
};

// Moves the picture so that the watched robot is in its centre. Without a position the last centre
// stays, so the map does not jump between two robots.
class MinimapSyncMinimapCenterPositionOnMyCharacterProcessor final : public BaseMinimapEntityProcessor {
public:
    MinimapSyncMinimapCenterPositionOnMyCharacterProcessor(const Scope& scope, RukActorId playerId)
        : BaseMinimapEntityProcessor(scope), _playerId(playerId) {}

    void Execute() override {
        if (const Maybe<Vector2> position = WatchedPosition(_playerId)) {
            _screen.SetMinimapCenter(*position);
        }
    }

private:
    RukActorId _playerId;
};

class MinimapSyncMyCharacterProcessor final : public BaseMinimapEntityProcessor {
public:
    MinimapSyncMyCharacterProcessor(const Scope& scope, RukActorId playerId)
        : BaseMinimapEntityProcessor(scope), _playerId(playerId) {
        // Switched on by the constructor, so a list without this processor, such as the spawn
        // panel's, does not ask for the player's marker.
        _screen.ChangeActiveMyCharacter(true);
    }

    void Execute() override {
        if (const Maybe<Vector2> position = WatchedPosition(_playerId)) {
            // The marker turns with the camera and not with the robot's body.
            const Vector3 forward = _client.camera().Camera->Camera().Object().Forward();
            _screen.UpdateMyCharacter(*position, MinimapHeading(forward));
        }
    }

private:
    RukActorId _playerId;
};

/// The other robots that the player's team can see. A marker keeps the side that it was made with.
class MinimapSyncCharactersProcessor final : public BaseMinimapEntityProcessor {
public:
    // The group drops a robot that dies or is no longer visible. It is then not seen in the next
    // round, which removes its marker.
    explicit MinimapSyncCharactersProcessor(const Scope& scope)
        : BaseMinimapEntityProcessor(scope),
          _robots(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::VisibilityMarker, ClientMatcher::Character,
                                                        ClientMatcher::VisibleTeam, ClientMatcher::EntityIdentity)
                                       .NoneOf(ClientMatcher::Dead))) {}

    void Execute() override {
        // GetWatchedPlayerId reads the local player, so it must exist. Leaving before See and
        // RemoveUnseen keeps the current markers.
        if (!_client.hasLocalPlayer()) {
            return;
        }
        for (const ClientEntity& robot : _robots) {
            const RukEntityId id = robot.entityIdentity().value;
            if (_markers.See(id)) {
                _screen.UpdatePosition(id, GroundPositionOf(robot));
            } else if (robot.hasOwnerId() && robot.ownerId().Value != GetWatchedPlayerId()) {
                const Maybe<Team> team = TeamOf(robot.ownerId().Value);
                // Two unknown teams would compare equal, so the first check makes a robot without
                // a known team an enemy.
                const bool isAlly = team && team == TeamOf(GetWatchedPlayerId());
                _screen.CreateUnit(id, isAlly ? Union::Union : Union::Enemy, GroundPositionOf(robot));
                _markers.Show(id);
            }
        }
        _markers.RemoveUnseen([this](RukEntityId id) { _screen.RemoveUnit(id); });
    }

private:
    // A spectator sees the sides as the watched robot's owner does, and that owner's robot gets no
    // marker of its own. Otherwise the local player decides.
    RukActorId GetWatchedPlayerId() const {
        const ServerEntity* robot = SpectatedRobot();
        return robot && robot->hasOwnerId() ? robot->ownerId().Value : _client.localPlayer().Id;
    }

    Group<ClientEntity>& _robots;
    ShownIds<RukEntityId> _markers;
};

// Marks the living bosses. The position is read when the marker is made and not updated later,
// unlike that of the other robots.
class MinimapSyncBossProcessor final : public BaseMinimapEntityProcessor {
public:
    explicit MinimapSyncBossProcessor(const Scope& scope)
        : BaseMinimapEntityProcessor(scope),
          _bosses(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::BigTurretBoss, ClientMatcher::EntityIdentity)
                                       .NoneOf(ClientMatcher::Dead))) {}

    void Execute() override {
        if (!_client.hasLocalPlayer()) {
            return;
        }
        for (const ClientEntity& boss : _bosses) {
            if (const RukEntityId id = boss.entityIdentity().value; !_markers.See(id)) {
                _screen.CreateBoss(id, GroundPositionOf(boss));
                _markers.Show(id);
            }
        }
        _markers.RemoveUnseen([this](RukEntityId id) { _screen.RemoveBoss(id); });
    }

private:
    Group<ClientEntity>& _bosses;
    ShownIds<RukEntityId> _markers;
};

// Shows who holds each beacon and how far its capture has come. The changing state comes from the
// server context, the place and the capacity from the meta context.
class MinimapSyncBeaconsProcessor final : public BaseMinimapEntityProcessor {
public:
    explicit MinimapSyncBeaconsProcessor(const Scope& scope)
        : BaseMinimapEntityProcessor(scope), _beacons(_server.GetGroup(ServerMatcher::BeaconState)) {}

    void Execute() override {
        // Sides are relative to the player's team, so without one nothing is drawn and existing
        // markers are left alone.
        const Maybe<Team> localTeam = LocalTeam();
        if (!localTeam) {
            return;
        }
        const auto sideOf = [&](Maybe<Team> team) {
            return !team ? Union::Neutral : team == localTeam ? Union::Union : Union::Enemy;
        };
        for (const ServerEntity& beacon : _beacons) {
            const std::uint32_t id = beacon.beacon().id;
            const MetaEntity* described = _contexts.meta().GetEntityWithBeacon(id);
            // A beacon without a description is skipped before See, so a marker that it had is
            // removed at the end of this round.
            if (!described) {
                continue;
            }
            if (!_markers.See(id)) {
                _markers.Show(id);
            }
            const BeaconStateComponent& state = beacon.beaconState();
            // Called in each frame and not just for new ids, so that a change of owner reaches the
            // marker.
            _screen.TryCreateAndSetOwnerBeacon(beacon.name().name, id, sideOf(state.owner),
                                               GroundPositionOf(*described));
            // The sign of the points tells the team and their size the progress. With a capacity
            // of 100, +100 gives 1 for A and -100 gives 1 for B; 0 counts as B with no progress.
            _screen.SetCaptureProgress(id, std::abs(state.points) / described->beaconDescription().pointsCapacity,
                                       sideOf(state.points > 0 ? Team::A : Team::B));
            // Without an invader the progress is inactive and its side neutral.
            _screen.ChangeActiveCaptureProgress(id, state.invader.HasValue(), sideOf(state.invader));
        }
        _markers.RemoveUnseen([this](std::uint32_t id) { _screen.RemoveBeacon(id); });
    }

private:
    Group<ServerEntity>& _beacons;
    ShownIds<std::uint32_t> _markers;
};

// Shows the contest zone while the server context has a state for it. The place comes from a
// trigger in the scene's hierarchy, not from that state.
class MinimapSyncContestZoneProcessor final : public BaseMinimapEntityProcessor {
public:
    explicit MinimapSyncContestZoneProcessor(const Scope& scope)
        : BaseMinimapEntityProcessor(scope), _hierarchyLocator(scope.hierarchyLocator) {}

    void Execute() override {
        if (!_server.hasContestZoneState()) {
            _screen.SetContestZoneMarkerState(false);
            return;
        }
        // The zone is drawn from one team's point of view. Until that team is known, the marker
        // stays as it was.
        const Maybe<Team> team = LocalTeam();
        if (!team) {
            return;
        }
        const IHierarchyNode* trigger = _hierarchyLocator.FindNode(_triggerId, HierarchyNodeTag::ContestZoneTrigger);
        if (!trigger) {
            Log.Error("Scene should contain ContestZoneTrigger");
            return;
        }
        // Comes after the checks, so the marker is not switched on without a place to put it.
        _screen.SetContestZoneMarkerState(true);
        _screen.UpdateContestZone(*_server.contestZoneStateEntity(),
                                  MinimapManager::OnGround(trigger->Transform().Position()), *team);
    }

private:
    const HierarchyLocator& _hierarchyLocator;
    HierarchyId _triggerId = HierarchyId::ValueOf("ContestZoneTrigger");
};

/// A closed area never opens again. Its position holds the world's x and z in its first two places.
class MinimapSyncBlockedAreasProcessor final : public BaseMinimapEntityProcessor {
public:
    explicit MinimapSyncBlockedAreasProcessor(const Scope& scope)
        : BaseMinimapEntityProcessor(scope), _areas(_server.GetGroup(ServerMatcher::BlockedMapArea)) {}

    void Execute() override {
        for (const ServerEntity& area : _areas) {
            // The insertion succeeds once per id, so an area is created on the first frame that
            // has it and skipped from then on.
            if (const RukEntityId id = area.entityIdentity().value; _added.insert(id).second) {
                _screen.CreateBlockedArea(id, area.position().value.XY(), area.blockedMapArea().id);
            }
        }
    }

private:
    Group<ServerEntity>& _areas;
    std::set<RukEntityId> _added;
};

/// The player may choose the base, or a beacon that the team holds and nobody contests.
class MinimapSpawnPanelBeaconsProcessor final : public BaseMinimapEntityProcessor {
public:
    MinimapSpawnPanelBeaconsProcessor(const Scope& scope, const MinimapManager& minimapManager)
        : BaseMinimapEntityProcessor(scope), _minimapManager(minimapManager), _dashboard(_screen.BeaconsController()),
          _beacons(_server.GetGroup(ServerMatcher::BeaconState)) {
        // The click is only noted here. Execute applies it, after checking whether the beacon may
        // be chosen at that moment.
        _subscriber.ListenEvent(_dashboard.OnClickBeacon,
                                [this](const GameEventSimpleArg<std::uint32_t>& beacon) { _clicked = beacon.Value; });
    }

    void Execute() override {
        const Maybe<Team> team = LocalTeam();
        if (!team) {
            return;
        }
        // Comes before the loop, which may have to fall back to the base.
        TryCreateDefaultSpawnPoint(*team);
        for (const ServerEntity& beacon : _beacons) {
            const std::uint32_t id = beacon.beacon().id;
            // Selection and availability apply only to beacons that the dashboard already has.
            if (!_dashboard.Beacons().contains(id)) {
                continue;
            }
            const bool isAvailable = IsBeaconAvailable(beacon);
            _dashboard.SetAvailable(id, isAvailable);
            // A click on a beacon that is not available is ignored, and the selection stays.
            if (isAvailable && _clicked == id) {
                _dashboard.Select(id);
            } else if (!isAvailable && _dashboard.IsSelected(id)) {
                // The team lost the chosen beacon or it became contested, so the choice returns to
                // the base.
                _dashboard.Select(Base);
            }
        }
        // Clears the click whether or not it was used. Otherwise a refused click would select the
        // beacon later, once it became available. The base is handled here because it has no
        // availability to check.
        if (std::exchange(_clicked, {}) == Base) {
            _dashboard.Select(Base);
        }
    }

private:
    static constexpr std::uint32_t Base = SpawnPointComponent::TeamBaseBeaconId;

    // Finds the client's entity by the server entity's id. A beacon without a client state is not
    // available.
    bool IsBeaconAvailable(const ServerEntity& beacon) const {
        const ClientEntity* seen = _client.FindEntity(beacon.entityIdentity().value);
        return seen && seen->hasBeaconClientState() && seen->beaconClientState().isAlly &&
               !seen->beaconClientState().isUnderContest;
    }

    // Runs in each frame, but acts just until the dashboard has the base. It waits for the team,
    // because the place depends on it.
    void TryCreateDefaultSpawnPoint(Team team) {
        if (_dashboard.Beacons().contains(Base)) {
            return;
        }
        // A team other than these two has no base in the scene's config.
        if (team != Team::A && team != Team::B) {
            throw NotImplementedException(Format("{0}. Can't get spawnPoint for team: {1}",
                                                 "Qel.Lumo.Client.UI.Minimap.MinimapSpawnPanelBeaconsProcessor", team));
        }
        const SceneObject& base =
            team == Team::A ? _minimapManager.TeamADefaultSpawnPoint() : _minimapManager.TeamBDefaultSpawnPoint();
        // The base looks like a beacon fully held by the player's team. It is not entered in the
        // beacon processor's ShownIds, so this marker does not depend on a server entity being
        // seen.
        _screen.TryCreateAndSetOwnerBeacon("X", Base, Union::Union, MinimapManager::OnGround(base.Position()));
        _screen.SetCaptureProgress(Base, 1, Union::Union);
        // Gives the player a valid choice before the first click.
        _dashboard.Select(Base);
    }

    const MinimapManager& _minimapManager;
    GuiControllerComponentBeaconsDashboard& _dashboard;
    Group<ServerEntity>& _beacons;
    SubscribeAggregator _subscriber;
    Maybe<std::uint32_t> _clicked;
};

} // namespace

// Constructs the processor at once, so what its constructor does to the screen happens while the
// list is being built.
template <class Processor, class... Arguments>
void MinimapProcessors::Add(const Scope& scope, const Arguments&... arguments) {
    _processors.push_back(std::make_unique<Processor>(scope, arguments...));
}

// What all three kinds of minimap show.
void MinimapProcessors::AddBattlefield(const Scope& scope) {
    Add<MinimapSyncCharactersProcessor>(scope);
    Add<MinimapSyncBossProcessor>(scope);
    Add<MinimapSyncBeaconsProcessor>(scope);
    Add<MinimapSyncContestZoneProcessor>(scope);
    Add<MinimapSyncBlockedAreasProcessor>(scope);
}

MinimapProcessors MinimapProcessors::ForCorner(const Scope& scope, RukActorId playerId) {
    MinimapProcessors processors = ForFullScreen(scope, playerId);
    // Added last, so the centre is set after the markers have been updated in the same frame.
    processors.Add<MinimapSyncMinimapCenterPositionOnMyCharacterProcessor>(scope, playerId);
    return processors;
}

MinimapProcessors MinimapProcessors::ForFullScreen(const Scope& scope, RukActorId playerId) {
    MinimapProcessors processors;
    processors.Add<MinimapSyncMyCharacterProcessor>(scope, playerId);
    processors.AddBattlefield(scope);
    return processors;
}

MinimapProcessors MinimapProcessors::ForSpawnPanel(const Scope& scope, const MinimapManager& minimapManager) {
    MinimapProcessors processors;
    processors.AddBattlefield(scope);
    // Must follow the battlefield's processors: the beacon processor then creates new beacons
    // before this one looks for them, in the same frame.
    processors.Add<MinimapSpawnPanelBeaconsProcessor>(scope, minimapManager);
    return processors;
}

// The angle from the picture's upward direction, which is the world's +z. Looking along +z gives 0
// and looking along +x a quarter turn; the height of the view direction is ignored.
float MinimapHeading(Vector3 forward) {
    return SignedAngle(Vector2(0, 1), Vector2(forward.x, forward.z));
}

void MinimapProcessors::Execute() const {
    for (const auto& processor : _processors) {
        processor->Execute();
    }
}

} // namespace Qel::Lumo::Client
