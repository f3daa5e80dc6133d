/*
 * Plays both kinds of peer against a gateway on the loopback address. TcpPlayer goes through the
 * real client and waits for its login before a test can use it, while the free functions write and
 * read frames on raw sockets, where a frame can be left unfinished and a refusal read as it came.
 * The raw connections all use a preamble without compression, so their answers must be read
 * without it too.
 */
#include "backend/support/hostile_peers.h"

#include "meta_engine/commons/ensure.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"

namespace Qel::Testing {

using namespace Meta::Engine;

TcpPlayer::TcpPlayer(int port, const char* device)
    : client(std::make_shared<GatewayTransport>(
          GatewayTransportOptions{"127.0.0.1", port, ChannelCompression::Lz4, TimeSpan::FromMinutes(1)})) {
    // Blocks until the login is answered, so the id is known to the methods that use it.
    id = Await(manager.Auth({InternalAuthFactor(device)})).Id;
}

Lumo::Model::LumoPlayer TcpPlayer::Player() {
    const PlayerSnapshot snapshot = Await(manager.Get(true));
    return {Meta::Engine::Player::ReadOnly(snapshot, manager.GetConfig()),
            Lumo::Model::PlayerUtils::GetGameConfig(manager.GetConfig())};
}

void TcpPlayer::Plays() {
    Await(manager.ExecuteCommand(Lumo::Model::RateUsIncCommand{}));
}

// Gives the task back without waiting, unlike Plays, so that the caller can look at how the
// command ends.
Task<PlayerSnapshot> TcpPlayer::ForgeAWin() {
    const Lumo::Model::QuestStatisticModel won{
        .characterIdFromPlayerDropTeam = "spitfire", .playerId = id.Value(), .isMvp = true, .isWinner = true};
    return manager.ExecuteCommand(Lumo::Model::SaveGameResultCommand{{}, {won}});
}

std::vector<RawSocket> SendHalfFrames(int port, int count) {
    const Preamble preamble = MakePreamble(ChannelCompression::None);
    Bytes start(preamble.begin(), preamble.end());
    // The bytes are the preamble, a length of one megabyte, and then one zero byte fewer than that
    // length, so the frame stays incomplete.
    const std::uint32_t announced = Sizes::MB;
    start.insert(start.end(), reinterpret_cast<const std::uint8_t*>(&announced),
                 reinterpret_cast<const std::uint8_t*>(&announced) + sizeof announced);
    start.resize(start.size() + Sizes::MB - 1);
    std::vector<RawSocket> sockets;
    for (int i = 0; i < count; ++i) {
        const std::string from = Format("127.0.0.{0}", 2 + i / 8 % 250);
        sockets.push_back(RawSocket::Connect(port, from.c_str()));
        sockets.back().Write(start);
    }
    // The caller owns the sockets and has to keep them for as long as the frames should hang.
    return sockets;
}

Answer ReadAnswer(const RawSocket& socket) {
    while (const Maybe<Bytes> message = socket.ReadMessage(ChannelCompression::None)) {
        const Maybe<MessageHeader> header = MessageHeader::Read(*message);
        Ensure::That(header.HasValue(), "An answer has no header");
        // A push can arrive before the answer, so the loop reads on past it.
        if (header->RequestId == MessageHeader::PushRequestId) {
            continue;
        }
        if (header->Code != RpcCode::Error) {
            // The body is parsed for errors only; for another code the refusal stays empty.
            return {header->Code, {}};
        }
        const ByteSpan body = ByteSpan(*message).subspan(MessageHeader::Length);
        return {RpcCode::Error, FromMessagePack<Protocol::Error>(body).Message};
    }
    return {RpcCode::Error, "the connection has closed"};
}

RawSocket LoggedInSocket(int port, const std::string& device, const char* from) {
    RawSocket socket = RawSocket::Connect(port, from);
    socket.Write(MakePreamble(ChannelCompression::None));
    socket.Write(RequestFrame<AuthorizeRpc>({ToDto(AuthFactors{InternalAuthFactor(device)}), true}));
    // Takes the answer off the stream, so that a later ReadAnswer does not mistake it for the
    // answer to its own request.
    Ensure::That(socket.ReadMessage(ChannelCompression::None).HasValue(), "The host did not answer the login");
    return socket;
}

} // namespace Qel::Testing
