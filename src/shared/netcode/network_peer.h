#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/maybe.h"
#include "shared/foundation/ids.h"
#include "shared/netcode/network_message.h"

namespace Qel::Lumo::Shared {

/// What a client presents when it opens the battle channel. It tells our protocol from others; it is no secret.
namespace ClientConnectionKey {

inline constexpr std::string_view Value = "lumo-battle";

}

/// The game and the player that a peer speaks for.
struct NetworkPeerGameBinding {
    Shared::GameId GameId;
    Shared::PlayerId PlayerId;
};

/// The room's end of one client's connection. It sends datagrams that `NetworkMessageFactory::Frame` has made, or the
/// messages themselves where it takes them.
class INetworkPeer {
public:
    virtual ~INetworkPeer() = default;
    virtual bool Connected() const = 0;

    /// The largest datagram in bytes, when known.
    virtual Maybe<int> Mtu() const = 0;

    /// Milliseconds, when known.
    virtual Maybe<int> Ping() const = 0;

    virtual void SendUnreliable(ByteSpan datagram) = 0;
    virtual void SendReliable(ByteSpan datagram) = 0;
    virtual void SendUnreliable(const MessagePtr& message) = 0;
    virtual void SendReliable(const MessagePtr& message) = 0;
    virtual void Disconnect(std::string_view reason) = 0;

    /// Whether the peer takes the messages themselves, as one in the same process does, rather than their datagrams.
    virtual bool TakesMessages() const { return false; }
};

/// A peer as a room needs it. The host binds it; the room only accepts messages from peers bound to its own game.
class IRoomPlayerPeer : public INetworkPeer {
public:
    /// For log lines.
    virtual std::string Address() const = 0;
    virtual Maybe<NetworkPeerGameBinding> Binding() const = 0;
    virtual bool TryBind(const GameId& gameId, const PlayerId& playerId) = 0;
};

enum class ConnectionState { Disconnected, Connecting, Connected };
QEL_ENUM_NAMES(ConnectionState, Disconnected, Connecting, Connected);

/// The bytes that a connection has moved. The transport thread writes them and any thread may read them.
struct ConnectionStatistics {
    std::atomic<std::int64_t> SendReliableBytes = 0;
    std::atomic<std::int64_t> SendUnreliableBytes = 0;
    std::atomic<std::int64_t> ReceivedBytes = 0;
};

/// The client's end of a battle, whether the room is across a network or in this process. For the game thread only.
class IClientToServerConnection {
public:
    virtual ~IClientToServerConnection() = default;
    virtual bool IsSimulation() const = 0;
    virtual std::string Address() const = 0;
    virtual Maybe<int> Mtu() const = 0;
    virtual Maybe<int> Ping() const = 0;
    /// Whether the room lies in this process and takes the messages themselves, so that states go to it whole.
    virtual bool TakesMessages() const { return false; }
    virtual ConnectionState State() const = 0;
    virtual const ConnectionStatistics& Statistics() const = 0;

    virtual void EstablishConnection() = 0;
    virtual void Disconnect(std::string_view reason) = 0;
    virtual void SendReliable(const MessagePtr& message) = 0;
    virtual void SendUnreliable(const MessagePtr& message) = 0;

    /// What has arrived since the last call, with state parts already joined into deltas.
    virtual std::vector<MessagePtr> Service() = 0;
    /// Everything of this frame has been sent: what comes later belongs to the next.
    virtual void FrameSent() {}
    virtual void Dispose() = 0;
};

} // namespace Qel::Lumo::Shared
