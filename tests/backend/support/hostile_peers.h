#pragma once

#include <vector>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/support/raw_socket.h"
#include "meta_model/economy/lumo_player.h"

// Players, honest or not, of a host's gateway over TCP.
namespace Qel::Testing {

/// A player of the game over TCP, logged in with its device's factor.
struct TcpPlayer {
    TcpPlayer(int port, const char* device);
    ~TcpPlayer() { client.Dispose(); }

    Lumo::Model::LumoPlayer Player();
    /// Something that every player does, and waits for its answer.
    void Plays();
    /// The battle server's report that this player won, sent by the player.
    Task<Meta::Engine::PlayerSnapshot> ForgeAWin();

    Meta::Engine::GatewayClient client;
    Meta::Engine::PlayerManager manager{client, Meta::Engine::NullGatewayClientConfigCache::Instance()};
    Meta::Engine::PlayerId id;
};

/// Whether what a process holds in memory tells what it keeps: a sanitizer's allocator holds freed blocks back.
constexpr bool MemoryIsMeasurable() {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
}

/// Connections that each announce a frame of a megabyte, send all of it but its last byte, and hold.
std::vector<RawSocket> SendHalfFrames(int port, int count);

} // namespace Qel::Testing
