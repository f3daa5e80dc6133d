/*
 * Changes and reads the state of the match, which lives on the single game entity of the server
 * context, and gathers facts about the actors who play in it. A change of state is both stored on
 * that entity and announced through an entity in the events context. The reading functions accept
 * a missing game entity, whereas changing the state without one throws.
 */
#include "shared/teams/game_utils.h"

#include "base/numbers.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/group.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/drop_team_name.h"
#include "shared/foundation/log.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/players/player_components.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Game.GameStateServerContextExtensions");

}

void GameUtils::ChangeGameState(Contexts& contexts, GameStates state) {
    ServerEntity* game = contexts.server().gameEntity();
    if (game == nullptr) {
        throw InvalidOperationException("There is no game entity.");
    }
    if (game->hasGameState() && game->gameState().state == state) {
        return;
    }
    // The event is filled before the state is replaced, since the state being left is read from
    // the game entity. The first change has no earlier state and so carries no exit part.
    EventsEntity& event = contexts.events().CreateEntity();
    event.AddEnterGameState({state});
    if (game->hasGameState()) {
        event.AddExitGameState({game->gameState().state});
    }
    game->ReplaceGameState({state});
}

bool GameUtils::IsBattleState(const Contexts& contexts) {
    const ServerEntity* game = contexts.server().gameEntity();
    return game && game->hasGameState() && game->gameState().state == GameStates::Battle;
}

std::array<LivePlayersCount, Team::PlayerTeamsCount> GameUtils::GetLivePlayersCount(Contexts& contexts,
                                                                                    const Group<ServerEntity>& actors) {
    // The default member initializers of the element type set the counts to zero, so the additions
    // below start from a known value.
    std::array<LivePlayersCount, Team::PlayerTeamsCount> counts;
    for (ServerEntity& actor : actors) {
        if (actor.hasTeam() && TeamUtils::IsPlayerTeam(actor.team().value)) {
            // The team id serves as the array index, which is why actors outside the player teams
            // are filtered out first.
            LivePlayersCount& count = counts[actor.team().value.Id()];
            // Each condition adds 0 or 1. A bot with a robot on the field raises `spawned` but not
            // `online`.
            count.online += IsOnlinePlayer(contexts, actor);
            count.available += SrvActor(actor, contexts).AvailableMechCount() > 0;
            count.spawned += actor.hasSpawnedCharacter();
        }
    }
    return counts;
}

bool GameUtils::IsOnlinePlayer(const Contexts& contexts, const ServerEntity& actor) {
    if (actor.hasBot() || actor.actor().ActorId == RukActorId::System) {
        return false;
    }
    // The request to leave is read from the client context, from the entity with the same
    // replication id. An actor without that id or that entity counts as online, as nothing says it
    // wants to leave.
    const ClientEntity* uploaded =
        actor.hasReplicationId() ? contexts.client().GetEntityWithReplicationId(actor.replicationId().Value) : nullptr;
    return !uploaded || !uploaded->isLeaveGameRequest();
}

std::string GameUtils::GetName(const ServerEntity& entity, const Contexts& contexts) {
    // The owner is asked only when the entity has no name itself. An owner id that matches no
    // actor gives null here and ends in "NPC", as does an owner without a name.
    const ServerEntity* named =
        !entity.hasPlayerName() && entity.hasOwnerId() ? contexts.server().FindActor(entity.ownerId().Value) : &entity;
    return named && named->hasPlayerName() ? named->playerName().name : "NPC";
}

Engine::BlueprintId GameUtils::GetLastCharacter(const ServerEntity& actor) {
    // An actor that has not spawned yet has no last character, so the Brawler stands in.
    return actor.hasLastSpawnedCharacter() ? actor.lastSpawnedCharacter().characterMetaId : CharacterConsts::Brawler;
}

int GameStateServerContextExtensions::GetTeamScore(ServerContext& server, Team team) {
    if (const ServerEntity* game = server.gameEntity(); game && TeamUtils::IsPlayerTeam(team)) {
        // The mode is recognised by which state component the game entity carries. Beacon points
        // go through a saturating cast, so a value beyond the range of `int` is clamped to its
        // limit.
        if (const auto* state = game->Find<BeaconRushGameStateComponent>()) {
            return SaturatingCast(team == Team::A ? state->teamAPoints : state->teamBPoints);
        }
        if (const auto* state = game->Find<TdmGameStateComponent>()) {
            return team == Team::A ? state->teamAPoints : state->teamBPoints;
        }
    }
    // A missing game entity and a team other than A or B end here too.
    Log.Error("Can't find score for team {0}!", team);
    return 0;
}

} // namespace Qel::Lumo::Shared
