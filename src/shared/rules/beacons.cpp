/*
 * Runs the capture of beacons on the server and turns it into win points and statistics.
 * BeaconsSystem makes a server entity for each described beacon, then at intervals counts the
 * robots inside, moves the points and pays the owners. Sizes and rates stay on the meta entity,
 * which is looked up by beacon number in each update and so must outlive the beacon. The two
 * systems share the invader mark on a robot: BeaconsSystem sets it and rewards by it, and
 * CleanUpDeadInvadersSystem reads it a last time before taking it off the dead.
 */
#include "shared/rules/beacons.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Beacons.CleanUpDeadInvadersSystem");

/// Capture points lean to team A above 0 and to team B below.
float DirectionOf(Team team) {
    // Every team but A gives -1, so callers pass only a player team.
    return team == Team::A ? 1.0F : -1.0F;
}

// The cylinder stands on the beacon's position and reaches upwards, borders included. Distances
// are compared squared, which saves a root: with sqrRadius 100, an offset of 6 and 8 along the
// ground gives 36 + 64 and is just inside.
bool IsInside(const MetaEntity& beacon, Vector3 position) {
    const Vector3 offset = position - beacon.position().value;
    const BeaconDescriptionComponent& cylinder = beacon.beaconDescription();
    return offset.y >= 0 && offset.y <= cylinder.height &&
           offset.x * offset.x + offset.z * offset.z <= cylinder.sqrRadius;
}

/// Left alone, an owned beacon returns to a full hold, and an unowned one to zero.
void Revert(ServerEntity& beacon, const BeaconDescriptionComponent& description, float seconds) {
    const BeaconStateComponent state = std::as_const(beacon).beaconState();
    if (std::abs(state.points) < 0.01F) {
        // Points this close to zero count as settled, and the record is not written.
        return;
    }
    // The sign is set aside so that growth and decay work on the distance from zero. With
    // pointsReverse 5 and one second, -40 becomes -45 for an owned beacon and -35 for an unowned
    // one.
    const float side = state.points >= 0 ? 1 : -1;
    const float held = std::min(std::abs(state.points) + (state.owner ? 1 : -1) * description.pointsReverse * seconds,
                                description.pointsCapacity);
    // A decay that reaches or passes zero ends in the default state, so the points cannot swing
    // over to the other team's side.
    const BeaconStateComponent next =
        held > 0 ? BeaconStateComponent{side * held, state.owner, {}} : BeaconStateComponent{};
    // A beacon that its owner holds in full stays as it is, and a replaced record is sent again.
    if (std::bit_cast<std::uint32_t>(next.points) != std::bit_cast<std::uint32_t>(state.points) ||
        next.owner != state.owner || next.invader != state.invader) {
        beacon.ReplaceBeaconState(next);
    }
}

} // namespace

const BeaconRushGameSettingsComponent* BeaconsUtils::GetBeaconRushGameSettings(const Contexts& contexts) {
    const ClientEntity* holder = contexts.client().GetGroup(ClientMatcher::BeaconRushGameSettings).First();
    return holder ? &holder->beaconRushGameSettings() : nullptr;
}

// Missing settings throw before the game or the team is looked at. After that, a missing game or a
// team other than A and B is ignored without an error.
void BeaconsUtils::AddBeaconRushWinPoints(const Contexts& contexts, Team team, float amount) {
    const auto* settings = GetBeaconRushGameSettings(contexts);
    if (!settings) {
        throw ArgumentNullException("BeaconRushGameSettingsComponent can't be null.");
    }
    if (ServerEntity* game = contexts.server().gameEntity(); game && TeamUtils::IsPlayerTeam(team)) {
        auto& state = game->beaconRushGameState();
        float& points = team == Team::A ? state.teamAPoints : state.teamBPoints;
        // Caps the total: with winPoints 500, adding 2 to 499 gives 500.
        points = std::min(settings->winPoints, points + amount);
    }
}

// A description needs all four components to be picked up. The position is not copied to the
// beacon's entity, but IsInside reads it from the description later.
BeaconsSystem::BeaconsSystem(Contexts& contexts, const ITimeService& time, IEntityIdentityFactory& entityIds,
                             float tickDuration)
    : _contexts(contexts), _time(time), _entityIds(entityIds), _tickDuration(tickDuration),
      _described(contexts.meta().GetGroup(MetaMatcher::AllOf(MetaMatcher::Beacon, MetaMatcher::BeaconDescription,
                                                             MetaMatcher::Name, MetaMatcher::Position))),
      _beacons(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Beacon, ServerMatcher::BeaconState))),
      _actorsWithCharacters(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::SpawnedCharacter, ServerMatcher::Team))),
      _invaders(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Invader, ServerMatcher::OwnerId))) {}

void BeaconsSystem::Execute() {
    // Once: a contest zone takes beacons out of play for good.
    if (!_areBeaconsCreated && !_described.IsEmpty()) {
        for (const MetaEntity& meta : _described) {
            CreateBeacon(meta);
        }
        // Set only after a pass that found descriptions, so an empty map is tried again in the
        // next frame. Descriptions that arrive later make no beacon.
        _areBeaconsCreated = true;
    }
    const ServerEntity* game = _contexts.server().gameEntity();
    // The time is added only when a game with a game time exists, since the conditions before it
    // stop the evaluation. Waiting for the match therefore builds up no capture time.
    if (game && game->hasGameTime() && (_tick += _time.TimeSinceLastFrameSeconds()) >= _tickDuration) {
        // Hands over all the time gathered, not just one tick. With a tick of 0.5 and frames of
        // 0.2, the third frame updates by 0.6 and starts again from 0, so no time is lost.
        Update(std::exchange(_tick, 0.0F));
    }
}

void BeaconsSystem::CreateBeacon(const MetaEntity& meta) {
    // The description comes from a client, and may name any team.
    BeaconStateComponent state;
    if (const auto& description = meta.beaconDescription(); TeamUtils::IsPlayerTeam(description.initialTeam)) {
        state.owner = description.initialTeam;
        // An owned beacon starts with a full hold: with a capacity of 100, team B begins at -100.
        // Without a valid team it starts at zero and unowned.
        state.points = DirectionOf(description.initialTeam) * description.pointsCapacity;
    }
    ServerEntity& beacon = _contexts.server().CreateEntity();
    beacon.AddOwnerId({RukActorId::System});
    beacon.AddEntityIdentity({_entityIds.Next()});
    beacon.AddBeacon(meta.beacon());
    beacon.AddName(meta.name());
    beacon.AddBeaconState(state);
    ReplicationUtils::AddReplication<EntityIdentityComponent>(beacon, ReplicationKind::Public);
    ReplicationUtils::AddReplication<BeaconComponent>(beacon, ReplicationKind::Public);
    ReplicationUtils::AddReplication<BeaconStateComponent>(beacon, ReplicationKind::Public);
    ReplicationUtils::AddReplication<NameComponent>(beacon, ReplicationKind::Public);
}

void BeaconsSystem::Update(float seconds) {
    // Must be emptied before the loop, as FindInvaders fills it across all the beacons of one
    // update.
    _alreadyOnBeacon.clear();
    TeamCounts held{};
    for (ServerEntity& beacon : _beacons) {
        const ServerEntity& seen = beacon;
        const MetaEntity& meta = *_contexts.meta().GetEntityWithBeacon(seen.beacon().id);
        if (const TeamCounts invaders = FindInvaders(meta); invaders != TeamCounts{}) {
            Invade(beacon, meta.beaconDescription(), invaders, seconds);
        } else {
            Revert(beacon, meta.beaconDescription(), seconds);
        }
        // Read after the points have moved, so a beacon captured in this update already counts for
        // its new owner, and one just neutralized counts for nobody.
        if (const Maybe<Team> owner = seen.beaconState().owner) {
            ++held.at(owner->Id());
        }
    }
    // Waits until the loop is done, because the rate for each beacon depends on how many its team
    // holds in total.
    PayOwners(held, seconds);
}

BeaconsSystem::TeamCounts BeaconsSystem::FindInvaders(const MetaEntity& meta) {
    const std::uint32_t beaconId = meta.beacon().id;
    TeamCounts counts{};
    for (const ServerEntity& actor : _actorsWithCharacters) {
        ServerEntity* robot = _contexts.server().FindEntity(actor.spawnedCharacter().CharacterId);
        // A dead robot is passed over with its mark left on, which CleanUpDeadInvadersSystem still
        // needs to find the beacon.
        if (!robot || robot->hasDead() || !robot->hasPosition() ||
            std::ranges::count(_alreadyOnBeacon, actor.actor().ActorId) > 0) {
            continue;
        }
        // Read as const, and the invader written only when it changes: a record handed out for writing is sent again.
        const ServerEntity& seen = *robot;
        if (IsInside(meta, seen.position().value)) {
            ++counts[actor.team().value == Team::A ? 0 : 1];
            if (!seen.hasInvader() || seen.invader().beaconId != beaconId) {
                EntityUtils::GetOrAdd<InvaderComponent>(*robot).beaconId = beaconId;
            }
            // Where beacons overlap, the robot counts only for the first one visited.
            _alreadyOnBeacon.push_back(actor.actor().ActorId);
        } else if (seen.hasInvader() && seen.invader().beaconId == beaconId) {
            // Only this beacon's own mark is removed. A robot that stands in another beacon keeps
            // its mark while this one is checked.
            robot->RemoveInvader();
        }
    }
    return counts;
}

void BeaconsSystem::Invade(ServerEntity& beacon, const BeaconDescriptionComponent& description, TeamCounts invaders,
                           float seconds) {
    const auto [a, b] = invaders;
    BeaconStateComponent state = beacon.beaconState();
    if (a == 0 || b == 0) {
        state.invader = a > 0 ? Team::A : Team::B;
    } else if (a != b) {
        state.invader = Team::None;
    }
    // Only the difference in numbers pushes: with pointsPerInvader 5, two robots of A against one
    // of B add 2.5 points in half a second. Equal numbers move nothing.
    state.points += description.pointsPerInvader * static_cast<float>(a - b) * seconds;

    if (std::abs(state.points) >= description.pointsCapacity) {
        const Team captor = state.points > 0 ? Team::A : Team::B;
        if (state.owner != captor) {
            // Skipped when the owner merely refills its own beacon, so a capture is credited once
            // and not in every update.
            Credit<BeaconCapturedStatisticComponent>(beacon, captor);
        }
        // Cuts the points back to exactly the capacity. Revert then computes the same value for a
        // full hold and has nothing to write.
        state = {DirectionOf(captor) * description.pointsCapacity, captor, {}};
    } else if (state.owner && state.points * DirectionOf(*state.owner) < 0) {
        // Reached when the points have crossed to the other side, as when A owns the beacon at -1;
        // at exactly zero A still owns it. A push that gets to full capacity in one step takes the
        // branch above and credits only the capture.
        Credit<BeaconNeutralizedStatisticComponent>(beacon, TeamUtils::GetEnemyTeam(*state.owner));
        state.owner = {};
    }
    beacon.ReplaceBeaconState(state);
}

template <class Statistic>
void BeaconsSystem::Credit(const ServerEntity& beacon, Team team) {
    // Relies on the marks that FindInvaders has set for this beacon earlier in the same update.
    // Each marked robot of the team earns its actor one.
    for (const ServerEntity& robot : _invaders) {
        ServerEntity* actor = _contexts.server().FindActor(robot.ownerId().Value);
        if (robot.invader().beaconId == beacon.beacon().id && actor && actor->hasTeam() &&
            actor->team().value == team) {
            EntityUtils::GetOrAdd<Statistic>(*actor).Increment(*actor, 1);
        }
    }
}

void BeaconsSystem::PayOwners(TeamCounts held, float seconds) {
    const auto* settings = BeaconsUtils::GetBeaconRushGameSettings(_contexts);
    if (!settings) {
        // Without settings nothing is paid, though beacons can still be captured. Leaving here
        // also keeps AddBeaconRushWinPoints from throwing.
        return;
    }
    const std::vector<float>& coefficients = settings->winPointsCoefficient;
    for (const ServerEntity& beacon : _beacons) {
        if (const Maybe<Team> owner = beacon.beaconState().owner) {
            // The coefficient goes by the number of beacons held, and the last one serves for all
            // higher numbers. With coefficients 1 and 1.5 and three beacons held, step is 2 and
            // each beacon pays 1.5 times its rate. An empty list gives step 0 and a factor of 1.
            const std::size_t step = std::min<std::size_t>(held.at(owner->Id()), coefficients.size());
            const float rate = _contexts.meta().GetEntityWithBeacon(beacon.beacon().id)->beaconDescription().teamPoints;
            BeaconsUtils::AddBeaconRushWinPoints(_contexts, *owner,
                                                 (step > 0 ? coefficients[step - 1] : 1) * (rate * seconds));
        }
    }
}

CleanUpDeadInvadersSystem::CleanUpDeadInvadersSystem(Contexts& contexts)
    : _server(contexts.server()),
      _deadInvaders(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Invader,
                                                          ServerMatcher::Dead, ServerMatcher::OwnerId))) {}

void CleanUpDeadInvadersSystem::Execute() {
    for (ServerEntity& robot : _deadInvaders) {
        if (const Maybe<RukActorId> killerId = robot.dead().killerId) {
            // Must come before the mark is removed, since the beacon's number is read from it.
            RegisterDefence(robot, *killerId);
        }
        // Done with or without a killer. A robot that has lost its mark no longer matches the
        // group, so its death is credited only once.
        robot.RemoveInvader();
    }
}

void CleanUpDeadInvadersSystem::RegisterDefence(const ServerEntity& robot, RukActorId killerId) const {
    ServerEntity* killer = _server.FindActor(killerId);
    const ServerEntity* victim = _server.FindActor(robot.ownerId().Value);
    // The killer needs a team and the victim's actor must still exist, for the two are compared.
    // Killing an ally earns nothing.
    if (!killer || !killer->hasTeam() || !victim || TeamUtils::IsAlly(*killer, *victim)) {
        return;
    }
    const ServerEntity* beacon = _server.GetEntityWithBeacon(robot.invader().beaconId);
    if (!beacon) {
        Log.Error("Found beacon invader, but there is no beacon with id #{0}. InvaderEntity: {1}",
                  robot.invader().beaconId, LogUtils::DumpSignificantEntity(robot, _server));
    } else if (beacon->hasBeaconState() && beacon->beaconState().owner == killer->team().value &&
               robot.hasLastAcceptedDamage()) {
        // Counts only while the killer's team owns the beacon, so a kill inside an unowned one is
        // no defence. The last accepted damage must be present, as the statistic is recorded with
        // its details.
        EntityUtils::GetOrAdd<BeaconDefendedStatisticComponent>(*killer).Increment(
            robot.lastAcceptedDamage().lastDamageInfo, 1);
    }
}

} // namespace Qel::Lumo::Shared
