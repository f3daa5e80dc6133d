#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "base/text.h"

struct _ENetEvent;
struct _ENetHost;
struct _ENetPeer;

namespace Qel::Platform {

struct UdpEndpoint {
    std::string address; ///< IPv4, or a name.
    int port = 0;

    std::string ToString() const;
    bool operator==(const UdpEndpoint&) const = default;
};

/// An unreliable datagram may be lost or overtaken, but never comes twice and never waits for a reliable one.
enum class DeliveryMethod { Unreliable, ReliableOrdered };

enum class DisconnectReason : std::uint32_t { Timeout, RemoteConnectionClose, ConnectionRejected, ConnectionFailed };
QEL_ENUM_NAMES(DisconnectReason, Timeout, RemoteConnectionClose, ConnectionRejected, ConnectionFailed);

/// The other end of one connection. It may be kept after the connection has ended, and then sends nothing.
class NetPeer : public std::enable_shared_from_this<NetPeer> {
public:
    /// The longest datagram that travels in one piece, net of headers. A longer one is always sent reliably.
    static constexpr int Mtu = 1200;
    static constexpr std::size_t MaxDatagramLength = 128 * 1024;

    const UdpEndpoint& Endpoint() const { return _endpoint; }
    bool IsConnected() const;
    /// The smoothed round trip in milliseconds; 0 once the connection has ended.
    int Ping() const;

    void Send(ByteSpan datagram, DeliveryMethod method);
    /// At once, and without an event on this side. What has not been delivered yet is lost.
    void Disconnect() { Close(DisconnectReason::RemoteConnectionClose); }

private:
    friend class NetManager;

    explicit NetPeer(_ENetPeer& peer);
    void Close(DisconnectReason reason);

    _ENetPeer* _peer;
    UdpEndpoint _endpoint;
    bool _wasConnected = false;
};

/// Hears what happens on a socket, inside `NetManager::PollEvents`.
class INetEventListener {
public:
    virtual void OnPeerConnected(NetPeer& peer) = 0;
    virtual void OnPeerDisconnected(NetPeer& peer, DisconnectReason reason) = 0;
    virtual void OnNetworkReceive(NetPeer& peer, ByteSpan datagram) = 0;
    /// A datagram too short to belong to any connection.
    virtual void OnNetworkReceiveUnconnected(const UdpEndpoint& sender, ByteSpan datagram) = 0;
    /// One send or receive has failed. The socket goes on.
    virtual void OnNetworkError(std::string_view error) = 0;

protected:
    ~INetEventListener() = default;
};

/// One UDP socket and the connections over it, for one thread at a time. A peer that has acknowledged nothing for
/// `Timeout` of real time is disconnected, and a handshake that its peer has answered nothing of is given up.
class NetManager {
public:
    static constexpr TimeSpan Timeout = TimeSpan::FromSeconds(5);

    explicit NetManager(INetEventListener& listener) : _listener(listener) {}
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;
    ~NetManager() { Stop(); }

    /// Opens a socket for one outgoing connection, from `localAddress` if one is given. False if the system refuses.
    bool Start(const std::string& localAddress = {});
    /// Opens a socket for up to `maxPeers` that present `key`, and `maxPeersPerAddress` of them from one address;
    /// beyond either a new peer is not answered. Port 0 takes a free one. Throws `SocketException`.
    void Listen(const UdpEndpoint& local, std::string_view key, std::size_t maxPeers, std::size_t maxPeersPerAddress);
    /// Disconnects every peer, without events, and closes the socket. A listener may call it.
    void Stop();
    int LocalPort() const;

    /// Throws `SocketException` for a name that does not resolve.
    void Connect(const UdpEndpoint& server, std::string_view key);
    void SendUnconnected(const UdpEndpoint& receiver, ByteSpan datagram);

    /// Sends what is queued and reports what has come, waiting at most `wait` for the first event. However much
    /// comes, it returns soon. What the listener throws ends the poll, and the other events are kept for the next.
    void PollEvents(TimeSpan wait = {});

private:
    _ENetHost& Socket() const;
    void Dispatch(const _ENetEvent& event);
    void DispatchUnconnected();
    void Accept(_ENetPeer& connection, std::uint32_t key);
    NetPeer& Adopt(_ENetPeer& connection);
    static int Intercept(_ENetHost* host, _ENetEvent* event);

    INetEventListener& _listener;
    _ENetHost* _host = nullptr;
    std::uint32_t _acceptedKey = 0;
    std::vector<std::shared_ptr<NetPeer>> _peers;
    std::vector<std::pair<UdpEndpoint, Bytes>> _unconnected;
};

} // namespace Qel::Platform
