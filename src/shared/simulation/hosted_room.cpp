/*
 * Wires a room to services held in the same object, and gives the length of its battle.
 */
#include "shared/simulation/hosted_room.h"

#include "meta_model/config/lumo_game_config.h"
#include "shared/simulation/server_execution_pipeline.h"

namespace Qel::Lumo::Shared {

HostedRoom::HostedRoom(const RoomOptions& options, std::span<const MatchedPlayer> players,
                       IGameServerClient& metaServer, const GameServerSettings& settings)
    : _players(options.gameId, options.maxPlayersInRoom, players),
      _services{_players, _time, _network, metaServer, settings},
      _room(options, _players, _stateManager, _time, [this](Room& room, Contexts& contexts) {
          // Reads `_services`, which is declared before `_room` and so is complete even if the
          // room calls this while being constructed.
          return GameModesFactory::CreateGameMode(room, contexts, _services);
      }) {}

TimeSpan HostedRoom::GameDuration(Model::GameMode mode, const Model::LumoGameConfig& config) {
    constexpr TimeSpan Usual = TimeSpan::FromMinutes(10);
    // Only a team death match reads the config; without a value there it also lasts 10 minutes.
    return mode == Model::GameMode::TeamDeathMatch ? config.TdmDuration().GetOrElse(Usual) : Usual;
}

} // namespace Qel::Lumo::Shared
