#pragma once

#include <memory>

#include "base/clock.h"
#include "meta_engine/commons/log.h"
#include "meta_model/namespaces.h"
#include "platform/net/reliable_udp.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Backend {

/// One client of the battle host, as rooms see it. A room may keep it after its connection has ended. `lines` are
/// the host's, which outlives its rooms.
class BattlePeer final : public Shared::IRoomPlayerPeer {
public:
    BattlePeer(Platform::NetPeer& connection, const Shared::NetworkMessageMap& messageMap, Engine::RepeatedLines& lines)
        : _connection(connection.shared_from_this()), _messageMap(messageMap), _lines(lines) {}

    std::string Address() const override { return _connection->Endpoint().ToString(); }
    /// Without the port, which each socket of a machine has of its own.
    const std::string& HostAddress() const { return _connection->Endpoint().address; }
    bool Connected() const override { return _connection->IsConnected(); }
    Maybe<int> Mtu() const override { return Platform::NetPeer::Mtu; }
    Maybe<int> Ping() const override { return _connection->Ping(); }
    Maybe<Shared::NetworkPeerGameBinding> Binding() const override { return _binding; }
    /// Only the first binding holds.
    bool TryBind(const Shared::GameId& gameId, const Shared::PlayerId& playerId) override;

    void SendReliable(ByteSpan datagram) override;
    void SendUnreliable(ByteSpan datagram) override;
    void SendReliable(const Shared::MessagePtr& message) override;
    void SendUnreliable(const Shared::MessagePtr& message) override;
    void Disconnect(std::string_view reason) override;

private:
    const std::shared_ptr<Platform::NetPeer> _connection;
    const Shared::NetworkMessageMap& _messageMap;
    Engine::RepeatedLines& _lines;
    Maybe<Shared::NetworkPeerGameBinding> _binding;
};

} // namespace Qel::Lumo::Backend
