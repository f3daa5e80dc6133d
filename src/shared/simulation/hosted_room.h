#pragma once

#include <span>

#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/services/time_service.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/game_server_state_manager.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Shared {

/// A room together with all that it borrows, for a host that has no matchmaking behind it.
class HostedRoom {
public:
    /// `metaServer` must outlive it.
    HostedRoom(const RoomOptions& options, std::span<const MatchedPlayer> players, IGameServerClient& metaServer,
               const GameServerSettings& settings);

    /// How long a battle lasts unless a team wins it earlier.
    static TimeSpan GameDuration(Model::GameMode mode, const Model::LumoGameConfig& config);

    Room& Get() { return _room; }
    const MatchedPlayersCollection& Players() const { return _players; }

private:
    TimeService _time;
    SrvNetworkService _network{RukMessageMapResolver::CollectFrom()};
    NullGameServerStateManager _stateManager;
    MatchedPlayersCollection _players;
    RoomServices _services;
    Room _room;
};

} // namespace Qel::Lumo::Shared
