#include "platform/net/reliable_udp.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <enet/enet.h>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/scope_exit.h"

namespace Qel::Platform {
namespace {

constexpr int MaxEventsInPoll = 1024;
constexpr std::size_t MaxWaitingBytesOfPeer = 4 * 1024 * 1024;
/// A header and one command: no datagram of a connection is shorter.
constexpr std::size_t ShortestConnectedDatagram = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolCommandHeader);

/// The library's callback carries no pointer of ours.
thread_local NetManager* pollingManager = nullptr;

/// FNV-1a: a request to connect has room for 32 bits.
std::uint32_t HashKey(std::string_view key) {
    std::uint32_t hash = 2166136261U;
    for (const unsigned char byte : key) {
        hash = (hash ^ byte) * 16777619U;
    }
    return hash;
}

ENetAddress Resolve(const UdpEndpoint& endpoint) {
    ENetAddress address{.host = 0, .port = static_cast<enet_uint16>(endpoint.port)};
    if (address.port != endpoint.port || enet_address_set_host(&address, endpoint.address.c_str()) != 0) {
        throw SocketException(Format("Can't resolve {0}", endpoint));
    }
    return address;
}

UdpEndpoint EndpointOf(const ENetAddress& address) {
    char text[sizeof "255.255.255.255"] = {};
    enet_address_get_host_ip(&address, text, sizeof text);
    return {text, address.port};
}

std::string LastError() {
    return std::generic_category().message(errno);
}

ENetHost* Open(const ENetAddress* address, std::size_t maxPeers) {
    [[maybe_unused]] static const int initialized = enet_initialize();
    ENetHost* host = enet_host_create(address, maxPeers, 1, 0, 0);
    if (host != nullptr) {
        host->maximumPacketSize = NetPeer::MaxDatagramLength;
        host->maximumWaitingData = MaxWaitingBytesOfPeer;
    }
    return host;
}

/// The library doubles its wait after every loss, so on a lossy link a message would soon stand still for seconds, and
/// a living peer would time out after four tries. A battle sends little reliably, so we keep to a steady pace.
void LimitResendPauses(ENetPeer& peer) {
    constexpr enet_uint32 LongestPause = 250; // milliseconds, unless the round trip needs more
    const enet_uint32 limit = std::max(LongestPause, peer.roundTripTime + 2 * peer.roundTripTimeVariance);
    ENetList* sent = &peer.sentReliableCommands;
    for (ENetListNode* node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node)) {
        auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
        command.roundTripTimeout = std::min(command.roundTripTimeout, limit);
        if (const enet_uint32 due = command.sentTime + command.roundTripTimeout;
            static_cast<std::int32_t>(due - peer.nextTimeout) < 0) {
            peer.nextTimeout = due;
        }
    }
}

void LimitSilence(ENetPeer& peer) {
    const auto timeout = static_cast<enet_uint32>(NetManager::Timeout.TotalMilliseconds());
    enet_peer_timeout(&peer, 0, timeout, timeout);
}

} // namespace

std::string UdpEndpoint::ToString() const {
    return Format("{0}:{1}", address, port);
}

NetPeer::NetPeer(ENetPeer& peer) : _peer(&peer), _endpoint(EndpointOf(peer.address)) {
    LimitSilence(peer);
    peer.data = this;
}

bool NetPeer::IsConnected() const {
    return _peer != nullptr && _wasConnected;
}

int NetPeer::Ping() const {
    return _peer != nullptr ? static_cast<int>(_peer->roundTripTime) : 0;
}

void NetPeer::Send(ByteSpan datagram, DeliveryMethod method) {
    if (datagram.size() > MaxDatagramLength) {
        throw ArgumentException(Format("The datagram is too long (length={0})", datagram.size()));
    }
    if (!IsConnected()) {
        return;
    }
    const enet_uint32 flags =
        method == DeliveryMethod::ReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(), flags);
    if (enet_peer_send(_peer, 0, packet) != 0) {
        // The connection has ended, and its event is on the way.
        enet_packet_destroy(packet);
    }
}

void NetPeer::Close(DisconnectReason reason) {
    if (ENetPeer* peer = std::exchange(_peer, nullptr)) {
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
    }
}

bool NetManager::Start(const std::string& localAddress) {
    Stop();
    if (localAddress.empty()) {
        _host = Open(nullptr, 1);
    } else {
        const ENetAddress address = Resolve({localAddress, 0});
        _host = Open(&address, 1);
    }
    return _host != nullptr;
}

void NetManager::Listen(const UdpEndpoint& local, std::string_view key, std::size_t maxPeers,
                        std::size_t maxPeersPerAddress) {
    Stop();
    const ENetAddress address = Resolve(local);
    _host = Open(&address, maxPeers);
    if (_host == nullptr) {
        throw SocketException(Format("Can't listen on {0}: {1}", local, LastError()));
    }
    // Counted by the library from the first datagram of a handshake on, so that peers that never finish theirs are
    // bounded too.
    _host->duplicatePeers = maxPeersPerAddress;
    _acceptedKey = HashKey(key);
}

void NetManager::Stop() {
    for (const auto& peer : std::exchange(_peers, {})) {
        peer->Disconnect();
    }
    enet_host_destroy(std::exchange(_host, nullptr));
    _unconnected.clear();
}

int NetManager::LocalPort() const {
    return Socket().address.port;
}

void NetManager::Connect(const UdpEndpoint& server, std::string_view key) {
    const ENetAddress address = Resolve(server);
    ENetPeer* connection = enet_host_connect(&Socket(), &address, 1, HashKey(key));
    if (connection == nullptr) {
        throw InvalidOperationException("The socket has no room for another connection.");
    }
    Adopt(*connection);
}

void NetManager::SendUnconnected(const UdpEndpoint& receiver, ByteSpan datagram) {
    const ENetAddress address = Resolve(receiver);
    const ENetBuffer buffer{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};
    enet_socket_send(Socket().socket, &address, &buffer, 1);
}

void NetManager::PollEvents(TimeSpan wait) {
    std::erase_if(_peers, [](const auto& peer) { return peer->_peer == nullptr; });
    // Every peer of the socket, also one whose handshake is still under way: a listener that kept doubling the pause
    // between its answers to a request would answer too seldom for the client to connect within its timeout.
    if (_host != nullptr) {
        for (ENetPeer* peer = _host->peers; peer != _host->peers + _host->peerCount; ++peer) {
            if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
                LimitResendPauses(*peer);
            }
            // A handshake that its peer leaves unfinished holds a place, and one of its address's, no longer than a
            // silent connection would; the library's own wait is six times as long.
            if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->data == nullptr) {
                LimitSilence(*peer);
            }
        }
    }

    auto milliseconds = static_cast<enet_uint32>(std::max(wait.TotalMilliseconds(), 0.0));
    for (int count = 0; _host != nullptr && count < MaxEventsInPoll; ++count) {
        pollingManager = this;
        _host->intercept = Intercept;
        ENetEvent event;
        const int result = enet_host_service(_host, &event, std::exchange(milliseconds, 0));
        if (result < 0) {
            _listener.OnNetworkError(LastError());
        }
        if (result <= 0) {
            break;
        }
        Dispatch(event);
    }
    DispatchUnconnected();
}

ENetHost& NetManager::Socket() const {
    if (_host == nullptr) {
        throw InvalidOperationException("The socket is not open.");
    }
    return *_host;
}

void NetManager::Dispatch(const ENetEvent& event) {
    const ScopeExit freePacket([&event] { enet_packet_destroy(event.packet); });
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        Accept(*event.peer, event.data);
        return;
    }
    if (event.peer->data == nullptr) {
        return;
    }
    // Held here, since the listener may stop the manager.
    const auto peer = static_cast<NetPeer*>(event.peer->data)->shared_from_this();
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        _listener.OnNetworkReceive(*peer, {event.packet->data, event.packet->dataLength});
        return;
    }

    event.peer->data = nullptr;
    peer->_peer = nullptr;
    auto reason = peer->_wasConnected ? DisconnectReason::Timeout : DisconnectReason::ConnectionFailed;
    if (event.data != 0) {
        const auto given = static_cast<DisconnectReason>(event.data);
        reason = given == DisconnectReason::ConnectionRejected ? given : DisconnectReason::RemoteConnectionClose;
    }
    _listener.OnPeerDisconnected(*peer, reason);
}

void NetManager::DispatchUnconnected() {
    for (const auto& [sender, datagram] : std::exchange(_unconnected, {})) {
        _listener.OnNetworkReceiveUnconnected(sender, datagram);
    }
}

void NetManager::Accept(ENetPeer& connection, std::uint32_t key) {
    const bool isIncoming = connection.data == nullptr;
    const auto peer = (isIncoming ? Adopt(connection) : *static_cast<NetPeer*>(connection.data)).shared_from_this();
    if (isIncoming && key != _acceptedKey) {
        peer->Close(DisconnectReason::ConnectionRejected);
        return;
    }
    // With no deceleration the throttle stays open. It would drop unreliable datagrams whenever the ping rises.
    enet_peer_throttle_configure(&connection, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    peer->_wasConnected = true;
    _listener.OnPeerConnected(*peer);
}

NetPeer& NetManager::Adopt(ENetPeer& connection) {
    return *_peers.emplace_back(new NetPeer(connection));
}

int NetManager::Intercept(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength >= ShortestConnectedDatagram) {
        return 0;
    }
    if (auto& waiting = pollingManager->_unconnected; waiting.size() < MaxEventsInPoll) {
        waiting.emplace_back(EndpointOf(host->receivedAddress),
                             Bytes(host->receivedData, host->receivedData + host->receivedDataLength));
    }
    return 1;
}

} // namespace Qel::Platform
