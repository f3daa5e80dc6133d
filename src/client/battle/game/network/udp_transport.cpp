/*
 * Drives the client's end of the channel through three states: disconnected, connecting and
 * connected. Connect starts the socket, the first datagram from the server is read as its message
 * map, and from then on each datagram becomes a message that Service hands out. The listener
 * callbacks make these changes while Service polls, so nothing arrives unless Service is called
 * regularly. The state variant holds what only the owning thread may touch, while the atomic
 * status and ping mirror it for other threads.
 */
#include "client/battle/game/network/udp_transport.h"

#include <algorithm>

#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Network.UdpTransport");

void LogMessageMap(const NetworkMessageMap& map) {
    // Leaves before the entries are collected and sorted, which is wasted work when debug messages
    // are off.
    if (!Log.IsDebugEnabled()) {
        return;
    }
    std::vector<MessageMapEntry> entries = map.Entries();
    std::ranges::sort(entries, {}, &MessageMapEntry::Code);
    std::string text = "Available network messages:";
    for (const MessageMapEntry& entry : entries) {
        text += Format("\n{0:00}: {1}", entry.Code, entry.Name);
    }
    Log.Debug(text);
}

} // namespace

Maybe<int> UdpTransport::Mtu() const {
    return Connected() ? Maybe<int>(NetPeer::Mtu) : std::nullopt;
}

Maybe<int> UdpTransport::Ping() const {
    return Connected() ? Maybe<int>(_ping.load()) : std::nullopt;
}

void UdpTransport::Connect(const UdpEndpoint& server) {
    Shared::Ensure::NotBlank(server.address, "address");
    // A repeated request for the same server changes nothing and is only logged, whether the
    // handshake is still running or over. Changing the server takes a Disconnect first.
    if (Status() == ConnectionState::Disconnected) {
        BecomeConnecting(server);
    } else if (server != _server) {
        throw LumoException(Connected() ? "Can't connect to other address when peer already connected."
                                        : "Can't connect to other address when connection already in progress.");
    } else if (Connected()) {
        Log.Warn("Try to connect when peer already connected (address={0},port={1})", server.address, server.port);
    } else {
        Log.Warn("Try to connect when connection already in progress (address={0},port={1})", server.address,
                 server.port);
    }
}

void UdpTransport::Disconnect(std::string_view reason) {
    if (Status() == ConnectionState::Disconnected) {
        Log.Warn("Disconnect on already disconnected client.");
    } else {
        BecomeDisconnected(reason);
    }
}

std::vector<MessagePtr> UdpTransport::Service() {
    _netManager.PollEvents();
    // Looked up after the poll, since the callbacks may have replaced the state. If the connection
    // ended during the poll, its unread messages went with the old state and the result is empty.
    auto* connected = std::get_if<ConnectedState>(&_state);
    if (connected == nullptr) {
        return {};
    }
    // Copied into the atomic so that Ping can answer other threads without touching the peer.
    _ping = connected->peer->Ping();
    return std::exchange(connected->receivedMessages, {});
}

void UdpTransport::BecomeDisconnected(std::string_view reason) {
    // Replacing the state releases the peer and the message map, along with messages that Service
    // has not handed out.
    _state = DisconnectedState{};
    _netManager.Stop();
    Log.Info("Client peer was disconnected (reason={0})", reason);
    _status = ConnectionState::Disconnected;
}

void UdpTransport::BecomeConnecting(const UdpEndpoint& server) {
    _server = server;
    _state = ConnectingState{Stopwatch::StartNew()};
    _status = ConnectionState::Connecting;
    Log.Info("Start connecting (address={0},port={1})", server.address, server.port);
    // The status is already Connecting when this throws. The caller has to answer with Disconnect,
    // as the connection's loop does, before a new attempt can start.
    if (!_netManager.Start()) {
        throw LumoException("Can't start NetManager with unknown reason.");
    }
    _netManager.Connect(server, ClientConnectionKey::Value);
}

void UdpTransport::BecomeConnected(TimeSpan connectionTime, NetPeer& peer, ByteSpan greeting) {
    try {
        NetworkMessageMap map = NetworkMessageFactory::ReadGreeting(greeting);
        LogMessageMap(map);
        // The state shares ownership of the peer, which is needed for sending long after this
        // callback has returned.
        _state = ConnectedState{peer.shared_from_this(), std::move(map), {}};
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error until connecting to game server.");
        // A greeting that can't be read ends the attempt here, so the exception does not travel on
        // through the poll.
        BecomeDisconnected("error_on_parse_response");
        return;
    }
    Log.Info("Client peer connected in {0} (address={1},port={2})", connectionTime, _server.address, _server.port);
    _ping = peer.Ping();
    // Set last, so that a thread that sees Connected also finds a ping from this connection.
    _status = ConnectionState::Connected;
}

// The status and the variant change together on the owning thread, so a Connected status
// guarantees that the get below succeeds.
UdpTransport::ConnectedState& UdpTransport::RequireConnected() {
    if (!Connected()) {
        throw LumoException(Status() == ConnectionState::Connecting ? "Peer not connected yet." : "Peer disconnected.");
    }
    return std::get<ConnectedState>(_state);
}

void UdpTransport::Send(const INetworkMessage& message, DeliveryMethod method) {
    // Framing needs the server's message map, so a message can't even be built before the
    // handshake is over.
    Send(NetworkMessageFactory::Frame(RequireConnected().messageMap, message), method);
}

void UdpTransport::Send(ByteSpan datagram, DeliveryMethod method) {
    NetPeer& peer = *RequireConnected().peer;
    // A datagram of exactly 65536 bytes still passes; one of 65537 throws.
    if (datagram.size() > MaxMessageLength) {
        throw LumoException(Format("The message is too long to be sent (length={0})", datagram.size()));
    }
    // Sent before it is counted, so a send that throws adds nothing to the statistics.
    peer.Send(datagram, method);
    (method == DeliveryMethod::Unreliable ? _statistics.SendUnreliableBytes : _statistics.SendReliableBytes) +=
        std::ssize(datagram);
}

void UdpTransport::OnPeerConnected(NetPeer&) {
    // The transport stays in Connecting here: it counts as connected only when the greeting with
    // the message map has come.
    if (Status() != ConnectionState::Connecting) {
        Log.Warn("Unexpected OnPeerConnected was received.");
    }
}

void UdpTransport::OnPeerDisconnected(NetPeer&, DisconnectReason reason) {
    BecomeDisconnected(EnumName(reason));
}

void UdpTransport::OnNetworkReceive(NetPeer& peer, ByteSpan datagram) {
    if (auto* connected = std::get_if<ConnectedState>(&_state)) {
        // A datagram that is no message throws here, before it is stored or counted.
        connected->receivedMessages.push_back(NetworkMessageFactory::CreateMessage(connected->messageMap, datagram));
        _statistics.ReceivedBytes += std::ssize(datagram);
    } else if (const auto* connecting = std::get_if<ConnectingState>(&_state)) {
        // The elapsed time is taken before the call, which replaces the state that `connecting`
        // points into. The greeting is consumed by the handshake and does not count as received
        // bytes.
        BecomeConnected(connecting->stopwatch.Elapsed(), peer, datagram);
    } else {
        Log.Warn("Unexpected NetworkReceive on disconnected peer.");
    }
}

void UdpTransport::OnNetworkReceiveUnconnected(const UdpEndpoint&, ByteSpan) {
    Log.Warn("Unexpected OnNetworkReceiveUnconnected was received.");
}

void UdpTransport::OnNetworkError(std::string_view error) {
    Log.Error("NetworkError (ip={0},error_code={1})", _server, error);
}

} // namespace Qel::Lumo::Client
