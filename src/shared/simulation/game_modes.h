#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "meta_model/config/game_mode.h"
#include "shared/simulation/game_server_settings.h"

namespace Qel::Lumo::Shared {

class IDpmTtlStatisticsWriter;
class IGameServerClient;
class ISrvNetworkService;
class ITimeService;
class MatchedPlayersCollection;
class Room;
class ServerExecutionPipeline;

/// What a host lends to the systems of one room. All of it outlives the room.
struct RoomServices {
    MatchedPlayersCollection& matchedPlayers;
    ITimeService& time;
    ISrvNetworkService& network;
    IGameServerClient& gameServerClient;
    GameServerSettings settings;
    IDpmTtlStatisticsWriter* dpmTtlStatisticsWriter = nullptr;
};

namespace GameModesFactory {

/// The whole server frame of the room's game mode. See server_order.cpp.
std::unique_ptr<ServerExecutionPipeline> CreateGameMode(Room& room, Contexts& contexts, const RoomServices& services);

} // namespace GameModesFactory

namespace GameModeExtensions {

constexpr bool HasBeacons(Model::GameMode mode) {
    return mode == Model::GameMode::Tutorial || mode == Model::GameMode::BeaconRush;
}

} // namespace GameModeExtensions

} // namespace Qel::Lumo::Shared
