/*
 * Runs a repeating contest over one zone on the server. A single zone entity holds the state and
 * score, and ContestZoneServerSystem moves it by the battle clock from Disabled through
 * Activating, Contest and Ending back to Disabled. During Contest the counter system turns the
 * robots standing in the zone into score. When the contest ends, the loser's next map area is
 * announced and cleared of beacons and spawn points, and when the event ends its death zones are
 * switched on. The score must stay untouched between those two steps, since each works out the
 * winner from it.
 */
#include "shared/rules/contest_zone.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.ContestZone.ContestZoneServerSystem");

using ZoneState = ContestZoneStateComponent::ZoneState;

// Null when the map has no contest zone settings. The Execute methods and the cheat check for
// that, while the stage methods dereference the result and rely on Execute having checked first.
const ContestZoneSettings* SettingsOf(Contexts& contexts) {
    MetaContext& meta = contexts.meta();
    return meta.hasContestZoneSettings() ? &meta.contestZoneSettings().Data : nullptr;
}

/// The battle clock, which stands still outside the battle. Null before there is one.
const GameTimeComponent* BattleClock(Contexts& contexts) {
    const ServerEntity* game = contexts.server().gameEntity();
    return game != nullptr && game->hasGameTime() ? &game->gameTime() : nullptr;
}

// Clears the maps before refilling them, so that afterwards they hold exactly the player teams,
// each at 0.
void ResetScore(ContestZoneScoreComponent& score) {
    score.score.clear();
    score.playerCount.clear();
    for (const Team team : Team::PlayerTeamList) {
        score.score[team] = 0;
        score.playerCount[team] = 0;
    }
}

/// Ends a contest at once with the winner's full score, for a developer.
class ContestZoneCheatServerSystem final : public ServerNetworkMessageHandlerBase<CheatEndZocRound> {
public:
    explicit ContestZoneCheatServerSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId&, const std::shared_ptr<INetworkPeer>&, const CheatEndZocRound& message) override {
        ServerContext& server = _contexts.server();
        const ContestZoneSettings* settings = SettingsOf(_contexts);
        // Only a running contest is accepted. Once it is Ending, an area has been prepared for the
        // loser, and a new winner would make IssueReward close an area that was never announced.
        if (!server.hasContestZoneState() || server.gameEntity() == nullptr || settings == nullptr ||
            server.contestZoneState().State != ZoneState::Contest) {
            return;
        }
        ServerEntity& zone = *server.contestZoneStateEntity();
        // The component is edited as a copy and written back with Replace, as the other changes to
        // score and state in this code are.
        ContestZoneScoreComponent score = zone.contestZoneScore();
        score.score[Team(message.WinnerTeam)] = static_cast<int>(settings->maxScore);
        zone.ReplaceContestZoneScore(std::move(score));
        ContestZoneStateComponent state = zone.contestZoneState();
        state.stateSwitchTime = 0;
        zone.ReplaceContestZoneState(state);
    }

    Contexts& _contexts;
};

} // namespace

// Looks up the points for one tick by how many more robots one team has, with the sign showing
// which team gains. With steps {1, 2, 4}, a difference of 2 gives 2, and -5 is past the end and
// gives the last step negated, -4.
std::int32_t GetScoreChangeForTeamDifference(const ContestZoneSettings& settings, std::int32_t difference) {
    // Both tests guard the index below. A difference of 0 or an empty table would make an unsigned
    // "minus 1" wrap to a huge number.
    if (difference == 0 || settings.pointerPerDifference.empty()) {
        return 0;
    }
    const std::size_t steps = settings.pointerPerDifference.size();
    const auto index = std::min(static_cast<std::size_t>(std::abs(difference)) - 1, steps - 1);
    const auto step = static_cast<std::int32_t>(settings.pointerPerDifference[index]);
    return difference > 0 ? step : -step;
}

// Creates the zone entity once. The state component it adds makes later calls return at the first
// check.
void ContestZoneServerSpawnSystem::Execute() {
    ServerContext& server = _contexts.server();
    MetaContext& meta = _contexts.meta();
    if (server.hasContestZoneState() || !meta.hasContestZoneSettings()) {
        return;
    }
    const MetaEntity& settings = *meta.contestZoneSettingsEntity();
    ServerEntity& zone = server.CreateEntity();
    if (settings.hasMetaId()) {
        zone.AddMetaRef({settings.metaId().value});
    }
    zone.AddEntityIdentity({_identityFactory.Next()});
    zone.AddContestZoneState({});
    ContestZoneScoreComponent score;
    // Gives each player team an explicit 0 before the score is attached and replicated.
    ResetScore(score);
    zone.AddContestZoneScore(std::move(score));
    ReplicationUtils::AddReplication<EntityIdentityComponent>(zone, ReplicationKind::Public);
    ReplicationUtils::AddReplication<ContestZoneStateComponent>(zone, ReplicationKind::Public);
    ReplicationUtils::AddReplication<ContestZoneScoreComponent>(zone, ReplicationKind::Public);
}

// The beacon group asks for both components, so a beacon that loses its state in PrepareArea drops
// out and is not handled again for a later area.
ContestZoneServerSystem::ContestZoneServerSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentityFactory,
                                                 const ITimeService& time)
    : _contexts(contexts), _entityIdentityFactory(entityIdentityFactory), _time(time),
      _beaconGroup(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BeaconState, ServerMatcher::Beacon))),
      _spawnPointsGroup(contexts.server().GetGroup(ServerMatcher::SpawnPoint)) {}

// Makes at most one transition per call. Each stage lasts until the battle clock passes the time
// of the last switch plus that stage's length: with an event ended at 200 and a startTime of 60,
// the next one activates on the first call after 260. Nothing moves while the clock stands still.
void ContestZoneServerSystem::Execute() {
    ServerContext& server = _contexts.server();
    const GameTimeComponent* clock = BattleClock(_contexts);
    const ContestZoneSettings* settings = SettingsOf(_contexts);
    if (!server.hasContestZoneState() || clock == nullptr || settings == nullptr) {
        return;
    }
    const ContestZoneStateComponent& state = server.contestZoneState();
    // The count rises when an event ends, so a repeatCount of 3 lets events 0, 1 and 2 run and
    // then leaves the zone Disabled for good.
    if (state.eventCount >= static_cast<int>(settings->repeatCount)) {
        return;
    }
    const float now = clock->timeFromStart;
    switch (state.State) {
    case ZoneState::Disabled:
        if (now > state.stateSwitchTime + settings->startTime) {
            Activate(now);
        }
        return;
    case ZoneState::Activating:
        if (now > state.stateSwitchTime + settings->activateTime) {
            StartContest(now);
        }
        return;
    case ZoneState::Contest:
        if (now > state.stateSwitchTime + settings->contestTime) {
            EndContest(now);
        }
        return;
    case ZoneState::Ending:
        if (now > state.stateSwitchTime + settings->endingTime) {
            EndEvent(now);
        }
        return;
    }
    // Reached only when the state holds a value outside the four stages, because each case above
    // returns.
    throw ArgumentOutOfRangeException(Format("state: {0}", static_cast<int>(state.State)));
}

void ContestZoneServerSystem::Activate(float now) {
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    ContestZoneStateComponent state = zone.contestZoneState();
    Log.Info("ZOC {0}: activating stage", state.eventCount);
    state.stateSwitchTime = now;
    state.State = ZoneState::Activating;
    zone.ReplaceContestZoneState(state);
    // The score is reset here rather than at the end of an event, so the last result stays
    // readable until the next activation.
    ContestZoneScoreComponent score = zone.contestZoneScore();
    ResetScore(score);
    zone.ReplaceContestZoneScore(std::move(score));
    const ContestZoneSettings& settings = *SettingsOf(_contexts);
    PlayAnimation(settings.activateObjectId, settings.activateAnimation);
}

void ContestZoneServerSystem::StartContest(float now) {
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    ContestZoneStateComponent state = zone.contestZoneState();
    Log.Info("ZOC {0}: contest stage", state.eventCount);
    state.stateSwitchTime = now;
    state.State = ZoneState::Contest;
    zone.ReplaceContestZoneState(state);
}

// Leaves the contest and warns the losing side. The area is only prepared at this point. Its death
// zones and the loser's count of closed areas wait for EndEvent, which gives players the length of
// the Ending stage to get out.
void ContestZoneServerSystem::EndContest(float now) {
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    ContestZoneStateComponent state = zone.contestZoneState();
    Log.Info("ZOC {0} contest finished", state.eventCount);
    state.stateSwitchTime = now;
    state.State = ZoneState::Ending;
    zone.ReplaceContestZoneState(state);
    const Team winner = zone.contestZoneScore().GetWinningTeam();
    // With no winner there is no loser to take an area from, and the event still runs on to its
    // end.
    if (winner == Team::None) {
        return;
    }
    if (const auto* area = NextAreaOfLoser(winner)) {
        PrepareArea(winner, *area);
    } else {
        Log.Info("ZOC {0}: the losing side has no area left to close", state.eventCount);
    }
}

void ContestZoneServerSystem::EndEvent(float now) {
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    Log.Info("ZOC {0} end", zone.contestZoneState().eventCount);
    const Team winner = zone.contestZoneScore().GetWinningTeam();
    const ContestZoneSettings& settings = *SettingsOf(_contexts);
    PlayAnimation(settings.activateObjectId, settings.deactivateAnimation);
    IssueReward(winner);
    // The state is read after IssueReward, which writes the new count of closed areas to the same
    // component. A copy taken earlier would put the old count back.
    ContestZoneStateComponent state = zone.contestZoneState();
    state.stateSwitchTime = now;
    state.State = ZoneState::Disabled;
    ++state.eventCount;
    zone.ReplaceContestZoneState(state);
}

// The loser's count of closed areas serves as the index of the next one. If A wins and B has
// already lost one area, the answer is blockedAreasTeamB[1], or null when B's list has just one
// entry. Any winner other than A is taken to be B, so callers rule out Team::None first.
const ContestZoneSettings::BlockedAreaMap* ContestZoneServerSystem::NextAreaOfLoser(Team winner) const {
    ServerContext& server = _contexts.server();
    const ContestZoneStateComponent& state = server.contestZoneState();
    const ContestZoneSettings& settings = *SettingsOf(_contexts);
    const bool isLoserB = winner == Team::A;
    const auto& areas = isLoserB ? settings.blockedAreasTeamB : settings.blockedAreasTeamA;
    const int closed = isLoserB ? state.teamBBlockedAreaCount : state.teamABlockedAreaCount;
    return closed >= 0 && static_cast<std::size_t>(closed) < areas.size() ? &areas[static_cast<std::size_t>(closed)]
                                                                          : nullptr;
}

// Announces the area and empties it: warning animations, a replicated entity that marks the
// blocked area, then removal of its beacons and their spawn points. Last, the loser's base spawn
// points move to the places the area names.
void ContestZoneServerSystem::PrepareArea(Team winner, const ContestZoneSettings::BlockedAreaMap& area) {
    const ContestZoneSettings& settings = *SettingsOf(_contexts);
    for (const std::string& object : area.animatableObjectIds) {
        PlayAnimation(object, settings.warningAnimation);
    }

    ServerEntity& blocked = _contexts.server().CreateEntity();
    blocked.AddEntityIdentity({_entityIdentityFactory.Next()});
    blocked.AddBlockedMapArea({area.areaId});
    blocked.AddPosition({area.position});
    ReplicationUtils::AddReplication<EntityIdentityComponent>(blocked, ReplicationKind::Public);
    ReplicationUtils::AddReplication<BlockedMapAreaComponent>(blocked, ReplicationKind::Public);
    ReplicationUtils::AddReplication<PositionComponent>(blocked, ReplicationKind::Public);

    // Matching beacons are collected first, because removing their state takes them out of the
    // group that is being walked.
    _reusable.clear();
    for (ServerEntity& beacon : _beaconGroup) {
        if (beacon.hasName() && std::ranges::find(area.beacons, beacon.name().name) != area.beacons.end()) {
            _reusable.push_back(&beacon);
        }
    }
    for (ServerEntity* beacon : _reusable) {
        const std::uint32_t beaconId = beacon->beacon().id;
        beacon->RemoveBeaconState();
        // A separate list is needed, since _reusable is still being walked by the outer loop. The
        // points are gathered before any is destroyed, as destroying them changes their group.
        std::vector<ServerEntity*> points;
        for (ServerEntity& point : _spawnPointsGroup) {
            if (point.spawnPoint().value == beaconId) {
                points.push_back(&point);
            }
        }
        for (ServerEntity* point : points) {
            point->Destroy();
        }
    }
    _reusable.clear();
    // Must stay after the loop above, because MoveSpawnPoints clears and refills _reusable for
    // itself.
    MoveSpawnPoints(TeamUtils::GetEnemyTeam(winner), area.spawnPoints);
}

// Replaces a team's base spawn points. Points tied to a beacon and those of the other team are
// kept, and an empty list still removes the old ones.
void ContestZoneServerSystem::MoveSpawnPoints(Team team,
                                              std::span<const ContestZoneSettings::SpawnPointDescription> spawnPoints) {
    _reusable.clear();
    for (ServerEntity& point : _spawnPointsGroup) {
        if (point.spawnPoint().value == SpawnPointComponent::TeamBaseBeaconId && point.hasTeam() &&
            point.team().value == team) {
            _reusable.push_back(&point);
        }
    }
    for (ServerEntity* point : _reusable) {
        point->Destroy();
    }
    _reusable.clear();
    for (const auto& description : spawnPoints) {
        ServerEntity& point = _contexts.server().CreateEntity();
        point.AddEntityIdentity({_entityIdentityFactory.Next()});
        point.AddPosition({description.pos});
        point.AddDirection({description.dir});
        point.AddSpawnPoint({SpawnPointComponent::TeamBaseBeaconId});
        point.AddTeam({team});
    }
}

// Closes the area that EndContest prepared. NextAreaOfLoser returns the same one because the count
// it depends on is raised only at the end of this method.
void ContestZoneServerSystem::IssueReward(Team winner) {
    Log.Info("ZOC won by {0}", winner.ToString());
    if (winner == Team::None) {
        return;
    }
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    ContestZoneStateComponent state = zone.contestZoneState();
    // What the map lacks is left out: the event must still end, or its closing would be replayed every frame.
    if (const auto* area = NextAreaOfLoser(winner)) {
        const ContestZoneSettings& settings = *SettingsOf(_contexts);
        for (const std::string& object : area->animatableObjectIds) {
            PlayAnimation(object, settings.blockedMapAreaAnimation);
        }
        for (const std::string& deathZone : area->deathZoneIds) {
            SwitchOnDeathZone(deathZone);
        }
    }
    // The loser's count goes up even when no area was left to close.
    ++(winner == Team::A ? state.teamBBlockedAreaCount : state.teamABlockedAreaCount);
    zone.ReplaceContestZoneState(state);
}

// Puts the command on the first entity with this object id that has an animator controller, then
// stops. When none has one, the miss is logged and the event carries on.
void ContestZoneServerSystem::PlayAnimation(const std::string& objectId, std::int32_t animatorHash) {
    // Clients replay a command from its age, which they count from the start as the room does.
    for (ServerEntity& object : _contexts.server().GetEntitiesWithAnimatableObject(objectId)) {
        if (object.hasAnimatorStateViewController()) {
            // A new command, which every client plays once.
            AnimatorStateViewControllerComponent& controller = object.animatorStateViewController();
            controller.stateHash = animatorHash;
            controller.setTime = _time.TimeSinceStart();
            // The index rises with each command, so the same animation ordered twice in a row
            // still differs from the one before.
            ++controller.commandIdx;
            return;
        }
    }
    Log.Error("Failed to find entity for AnimatableObjectCommand with ObjectId {0}", objectId);
}

// Goes from the id to its meta description, and from there to the server entity that refers to it.
// The first match is used in both lookups, and a miss in either is logged and changes nothing.
void ContestZoneServerSystem::SwitchOnDeathZone(const std::string& id) {
    const auto described = _contexts.meta().GetEntitiesWithDeathZone(id);
    if (described.IsEmpty()) {
        Log.Error("Failed to find deathzone {0}", id);
        return;
    }
    const auto zones = _contexts.server().GetEntitiesWithMetaRef(described.begin()->metaId().value);
    if (zones.IsEmpty()) {
        Log.Error("Failed to find server entity for deathzone {0}", id);
        return;
    }
    zones.begin()->isActiveDeathZone(true);
}

// Refreshes the player counts on every call during a contest, but changes the score only once per
// timeBetweenScoreChanges. That interval is measured with the time service, not with the battle
// clock that drives the stages.
void ContestZoneCounterSystem::Execute() {
    ServerContext& server = _contexts.server();
    const ContestZoneSettings* settings = SettingsOf(_contexts);
    if (!server.hasContestZoneState() || settings == nullptr || server.contestZoneState().State != ZoneState::Contest) {
        return;
    }
    ServerEntity& zone = *server.contestZoneStateEntity();
    std::fill(std::begin(_playerCounts), std::end(_playerCounts), 0);
    if (zone.hasZonePopulated()) {
        for (const RukEntityId id : zone.zonePopulated().population) {
            const ServerEntity* robot = server.GetEntityWithEntityIdentity(id);
            // Dead robots and those without a player team do not hold the zone. The team test also
            // keeps other team ids from being used as an index into the counts.
            if (robot != nullptr && !robot->hasDead() && robot->hasTeam() &&
                TeamUtils::IsPlayerTeam(robot->team().value)) {
                ++_playerCounts[robot->team().value.Id()];
            }
        }
    }
    ContestZoneScoreComponent score = zone.contestZoneScore();
    for (const Team team : Team::PlayerTeamList) {
        score.playerCount[team] = _playerCounts[team.Id()];
    }
    // The counts are stored before ChangeScore, which reads the score afresh. Written afterwards,
    // this copy would undo the tick.
    zone.ReplaceContestZoneScore(std::move(score));
    if (_timeService.TimeSinceStart() >= _lastTickTime + settings->timeBetweenScoreChanges) {
        // The next interval starts from the current time, so a late call delays the following
        // ticks and missed ones are not made up.
        _lastTickTime = _timeService.TimeSinceStart();
        ChangeScore(*settings);
    }
}

// Treats the score as a tug of war in which one side at most is above 0. If B has 30 and A gains
// 50, the balance is 20, so A gets 20 and B gets 0. A negative balance goes to B with its sign
// turned, and either side stops at maxScore.
void ContestZoneCounterSystem::ChangeScore(const ContestZoneSettings& settings) {
    ServerEntity& zone = *_contexts.server().contestZoneStateEntity();
    ContestZoneScoreComponent score = zone.contestZoneScore();
    // The counts are filled by team id, so this line relies on index 0 being Team::A and index 1
    // Team::B. A positive change favours A.
    const std::int32_t change = GetScoreChangeForTeamDifference(settings, _playerCounts[0] - _playerCounts[1]);
    const std::int64_t balance = std::int64_t{change} + score.score[Team::A] - score.score[Team::B];
    const auto limit = static_cast<std::int64_t>(settings.maxScore);
    if (balance < 0) {
        score.score[Team::A] = 0;
        score.score[Team::B] = static_cast<int>(std::min(-balance, limit));
    } else {
        score.score[Team::A] = static_cast<int>(std::min(balance, limit));
        score.score[Team::B] = 0;
    }
    zone.ReplaceContestZoneScore(std::move(score));
}

// The spawn system belongs to the stage that creates root entities and the others to execution.
// They do nothing until the zone entity exists, so a map without contest settings needs no special
// setup.
void ContestZoneServerModule::Init(Contexts& contexts, ServerGamePipeline& pipeline, const ITimeService& timeService,
                                   IEntityIdentityFactory& identityFactory, bool allowCheats) {
    pipeline.spawnRoots.Add<ContestZoneServerSpawnSystem>(contexts, identityFactory);
    pipeline.execute.Add<ContestZoneServerSystem>(contexts, identityFactory, timeService);
    pipeline.execute.Add<ContestZoneCounterSystem>(contexts, timeService);
    if (allowCheats) {
        pipeline.execute.Add<ContestZoneCheatServerSystem>(contexts);
    }
}

} // namespace Qel::Lumo::Shared
