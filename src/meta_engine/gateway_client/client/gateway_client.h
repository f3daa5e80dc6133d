#pragma once

#include <memory>

#include "meta_engine/gateway_client/client/config_api.h"
#include "meta_engine/gateway_client/client/lobby_api.h"
#include "meta_engine/gateway_client/client/matchmaking_api.h"
#include "meta_engine/gateway_client/client/other_players_api.h"
#include "meta_engine/gateway_client/client/player_api.h"

namespace Qel::Meta::Engine {

/// The meta server as the rest of the program sees it: one transport and the five typed APIs over it.
class GatewayClient {
    // First, since the APIs are built on it.
    const std::shared_ptr<IGatewayTransport> _transport;

public:
    /// `serializer` writes the bodies of commands.
    explicit GatewayClient(std::shared_ptr<IGatewayTransport> transport,
                           const ISerializer& serializer = JsonSerializer::Instance(),
                           ICommandsReliableQueue& commandsReliableQueue = NullCommandsReliableQueue::Instance(),
                           IGatewayClientConfigCache& configCache = NullGatewayClientConfigCache::Instance())
        : _transport(std::move(transport)), Lobby(*_transport), Player(*_transport, serializer, commandsReliableQueue),
          Matchmaking(*_transport), OtherPlayers(*_transport), Config(*_transport, configCache) {}
    ~GatewayClient() { Dispose(); }

    bool Connected() const { return _transport->Connected(); }
    Task<> Connect() { return _transport->Connect(); }
    void Disconnect() { _transport->Disconnect(); }

    /// `Matchmaking` is left to fail in the disposed transport.
    void Dispose() {
        Lobby.Dispose();
        Player.Dispose();
        OtherPlayers.Dispose();
        Config.Dispose();
        _transport->Dispose();
    }

    LobbyApi Lobby;
    PlayerApi Player;
    MatchmakingApi Matchmaking;
    OtherPlayersApi OtherPlayers;
    ConfigApi Config;
};

} // namespace Qel::Meta::Engine
