#include "backend/support/hostile_peers.h"

#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"

namespace Qel::Testing {

using namespace Meta::Engine;

TcpPlayer::TcpPlayer(int port, const char* device)
    : client(std::make_shared<GatewayTransport>(
          GatewayTransportOptions{"127.0.0.1", port, ChannelCompression::Lz4, TimeSpan::FromMinutes(1)})) {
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

Task<PlayerSnapshot> TcpPlayer::ForgeAWin() {
    const Lumo::Model::QuestStatisticModel won{
        .characterIdFromPlayerDropTeam = "spitfire", .playerId = id.Value(), .isMvp = true, .isWinner = true};
    return manager.ExecuteCommand(Lumo::Model::SaveGameResultCommand{{}, {won}});
}

std::vector<RawSocket> SendHalfFrames(int port, int count) {
    const Preamble preamble = MakePreamble(ChannelCompression::None);
    Bytes start(preamble.begin(), preamble.end());
    const std::uint32_t announced = Sizes::MB;
    start.insert(start.end(), reinterpret_cast<const std::uint8_t*>(&announced),
                 reinterpret_cast<const std::uint8_t*>(&announced) + sizeof announced);
    start.resize(start.size() + Sizes::MB - 1);
    std::vector<RawSocket> sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(RawSocket::Connect(port));
        sockets.back().Write(start);
    }
    return sockets;
}

} // namespace Qel::Testing
