/*
 * Creates the server entities that stand for a room's actors, for bots and for players alike.
 * CreateActor builds the part they share: replication, the next actor identity and a full set of
 * zeroed statistics. The two public methods then add what tells the kinds apart, a bot component
 * or a player identity, and the team. Each hands back a SrvActor wrapped around the new entity and
 * the contexts.
 */
#include "shared/players/actors_manager.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/netcode/network_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

SrvActor ActorsManager::CreateBotActor(Team team, Maybe<std::string> dropTeamName) {
    ServerEntity& actor = CreateActor();
    actor.AddBot({std::move(dropTeamName)});
    actor.AddTeam({team});
    return {actor, _contexts};
}

// SrvPlayerIdentity takes the place of the Bot component here, and systems such as the hunter
// assignment tell players from bots by the absence of Bot.
SrvActor ActorsManager::CreatePlayerActor(const PlayerId& playerId, Team team) {
    ServerEntity& actor = CreateActor();
    actor.AddSrvPlayerIdentity({playerId});
    actor.AddTeam({team});
    return {actor, _contexts};
}

ServerEntity& ActorsManager::CreateActor() {
    ServerEntity& actor = _contexts.server().CreateEntity();
    ReplicationUtils::AddReplication(actor);
    actor.AddActor({_actorIdentity.Next()});
    actor.AddAssistsStatistic({});
    actor.AddDeaths({});
    actor.AddBeaconCapturedStatistic({});
    actor.AddBeaconNeutralizedStatistic({});
    actor.AddBeaconDefendedStatistic({});
    actor.AddAbilityActivationStatistic({});
    actor.AddAbilityTimeStatistics({});
    actor.AddKills({});
    actor.AddDamageStatistic({});
    actor.AddTotalDamageStatistic({});
    actor.AddTotalTakenDamageStatistic({});
    actor.AddTotalBlockedDamageStatistic({});
    actor.AddZoneBeholder({});
    // The clock starts at the moment of creation, so an actor that has not sent a message yet does
    // not count as silent since the start of the room.
    actor.AddSrvLastReceivedMessageTime({TimeSpan::FromSeconds(_time.TimeSinceStart())});
    return actor;
}

} // namespace Qel::Lumo::Shared
