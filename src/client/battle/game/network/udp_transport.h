#pragma once

#include <atomic>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "platform/net/reliable_udp.h"
#include "shared/namespaces.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Client {

/// The client's end of the battle channel: its state, the handshake in which the server sends its message map, and the
/// framing of messages. It belongs to one thread; `Status`, `Connected`, `Mtu` and `Ping` may be read from any.
class UdpTransport final : public INetworkPeer, private INetEventListener {
public:
    static constexpr std::size_t MaxMessageLength = 65536;

    explicit UdpTransport(ConnectionStatistics& statistics) : _netManager(*this), _statistics(statistics) {}

    ConnectionState Status() const { return _status; }
    bool Connected() const override { return Status() == ConnectionState::Connected; }
    Maybe<int> Mtu() const override;
    Maybe<int> Ping() const override;

    /// Throws for another server than the one that it is connecting or connected to, and when the socket fails.
    void Connect(const UdpEndpoint& server);
    void Disconnect(std::string_view reason) override;

    /// These throw unless it is connected.
    void SendReliable(const MessagePtr& message) override { Send(*message, DeliveryMethod::ReliableOrdered); }
    void SendUnreliable(const MessagePtr& message) override { Send(*message, DeliveryMethod::Unreliable); }
    void SendReliable(ByteSpan datagram) override { Send(datagram, DeliveryMethod::ReliableOrdered); }
    void SendUnreliable(ByteSpan datagram) override { Send(datagram, DeliveryMethod::Unreliable); }

    /// Polls the socket, and gives the messages that came unless the connection has ended meanwhile. Throws for a
    /// datagram that is no message.
    std::vector<MessagePtr> Service();

private:
    struct DisconnectedState {};
    struct ConnectingState {
        Stopwatch stopwatch;
    };
    struct ConnectedState {
        std::shared_ptr<NetPeer> peer;
        NetworkMessageMap messageMap;
        std::vector<MessagePtr> receivedMessages;
    };

    void BecomeDisconnected(std::string_view reason);
    void BecomeConnecting(const UdpEndpoint& server);
    void BecomeConnected(TimeSpan connectionTime, NetPeer& peer, ByteSpan greeting);
    ConnectedState& RequireConnected();
    void Send(const INetworkMessage& message, DeliveryMethod method);
    void Send(ByteSpan datagram, DeliveryMethod method);

    void OnPeerConnected(NetPeer& peer) override;
    void OnPeerDisconnected(NetPeer& peer, DisconnectReason reason) override;
    void OnNetworkReceive(NetPeer& peer, ByteSpan datagram) override;
    void OnNetworkReceiveUnconnected(const UdpEndpoint& sender, ByteSpan datagram) override;
    void OnNetworkError(std::string_view error) override;

    NetManager _netManager;
    ConnectionStatistics& _statistics;
    std::variant<DisconnectedState, ConnectingState, ConnectedState> _state;
    UdpEndpoint _server; ///< The latest that it was asked to connect to.
    std::atomic<ConnectionState> _status = ConnectionState::Disconnected;
    std::atomic<int> _ping = 0;
};

} // namespace Qel::Lumo::Client
