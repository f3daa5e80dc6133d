#pragma once

#include <vector>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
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

/// Connections that each announce a frame of a megabyte, send all of it but its last byte, and hold. They come eight
/// from each loopback address from 127.0.0.2 on, so that they meet the host's bounds and not an address's.
std::vector<RawSocket> SendHalfFrames(int port, int count);

/// A whole request as a plain frame, in MessagePack.
template <class T>
Bytes RequestFrame(const typename T::Request& request, std::int32_t requestId = 1) {
    using namespace Meta::Engine;
    return MakeFrame(MakeMessage({requestId, SerializationFormat::MessagePack, T::Code},
                                 MsgPackSerializer::Instance().SerializeToByteArray(request)),
                     ChannelCompression::None);
}

/// What an answer read from a raw connection tells: its code, and for a refusal why. Pushes are skipped.
struct Answer {
    Meta::Engine::RpcCode Code{};
    std::string Refusal;
};
/// Code `Error` when the stream has ended.
Answer ReadAnswer(const RawSocket& socket);

/// A connection without compression that has logged in with its device's factor, and read the answer.
RawSocket LoggedInSocket(int port, const std::string& device, const char* from = nullptr);

} // namespace Qel::Testing
