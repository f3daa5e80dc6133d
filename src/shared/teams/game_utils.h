#pragma once

#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "shared/foundation/team.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Shared {

/// How many actors of one team are in each condition. The three counts are independent.
struct LivePlayersCount {
    int online = 0;    ///< humans who have not asked to leave
    int available = 0; ///< that may still drop a robot
    int spawned = 0;   ///< with a robot on the field
};

/// The state of the match, in the room's server context or a client's mirror of it.
namespace GameUtils {

/// Raises one event that tells which state was entered and which was left, unless the game is in that state already.
void ChangeGameState(Contexts& contexts, GameStates state);
bool IsBattleState(const Contexts& contexts);

/// For team A, then team B.
std::array<LivePlayersCount, Team::PlayerTeamsCount> GetLivePlayersCount(Contexts& contexts,
                                                                         const Group<ServerEntity>& actors);
/// A human who has not asked to leave, whatever the state of the connection.
bool IsOnlinePlayer(const Contexts& contexts, const ServerEntity& actor);

/// The player name of the entity or its owner, else "NPC".
std::string GetName(const ServerEntity& entity, const Contexts& contexts);
Engine::BlueprintId GetLastCharacter(const ServerEntity& actor);

} // namespace GameUtils

namespace GameStateServerContextExtensions {

/// Beacon points or kills. Logs an error and gives 0 in a mode without team scores.
int GetTeamScore(ServerContext& server, Team team);

} // namespace GameStateServerContextExtensions

} // namespace Qel::Lumo::Shared
