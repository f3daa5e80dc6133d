#pragma once

#include "client/battle/game/network/in_proc_connection.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}
namespace Qel::Lumo::Shared {
class IGameServerClient;
struct GameRoomInfo;
struct MatchedPlayer;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class LumoPlayerManager;

/// Hosts a battle in this process, with everything that a battle server would hold for it.
namespace SimulationConnection {

/// Makes the room that `battle` describes. Its results are executed on the player through `metaServer`, the meta
/// server's channel for battles, if there is one, and else through `playerManager`, as the player's own commands.
/// The room honours the developers' battle commands in the tutorial, and with `allowsCheats` in every mode.
std::unique_ptr<InProcConnection> Create(const GameId& gameId, const GameRoomInfo& battle,
                                         const Model::LumoPlayer& player, LumoPlayerManager& playerManager,
                                         IGameServerClient* metaServer, bool allowsCheats = false);

/// The player, on team "a", and then, if the kind of battle has them, bots of the player's strength for both teams.
std::vector<MatchedPlayer> MatchPlayers(const GameRoomInfo& battle, const Model::LumoPlayer& player);

} // namespace SimulationConnection

} // namespace Qel::Lumo::Client
