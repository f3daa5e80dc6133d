#pragma once

#include <list>
#include <string>
#include <vector>

#include "platform/net/reliable_udp.h"

namespace Qel::Testing {

/// Reliable-UDP connections to a host that present its key, say nothing and hold their places: `countEach` from each
/// of `from`, which are loopback addresses. Each one whose attempt fails, or which the host drops, tries again at the
/// next poll.
class PeerFlood {
public:
    PeerFlood(int port, std::string_view key, const std::vector<std::string>& from, int countEach);
    PeerFlood(const PeerFlood&) = delete;
    PeerFlood& operator=(const PeerFlood&) = delete;

    /// Every connection once, without waiting.
    void Poll();

    /// Attempts that ended before they connected. A host that takes a few from each address fails most.
    int Failed() const { return _failed; }
    /// Connections that ended, which the host ends for saying nothing.
    int Dropped() const { return _dropped; }

private:
    class Peer final : Platform::INetEventListener {
    public:
        Peer(PeerFlood& flood, std::string from) : _flood(flood), _from(std::move(from)) {}
        void Poll();

    private:
        void OnPeerConnected(Platform::NetPeer&) override;
        void OnPeerDisconnected(Platform::NetPeer&, Platform::DisconnectReason) override;
        void OnNetworkReceive(Platform::NetPeer&, ByteSpan) override {}
        void OnNetworkReceiveUnconnected(const Platform::UdpEndpoint&, ByteSpan) override {}
        void OnNetworkError(std::string_view) override {}

        PeerFlood& _flood;
        const std::string _from;
        Platform::NetManager _manager{*this};
        bool _isUnderWay = false;
        bool _isConnected = false;
    };

    const int _port;
    const std::string _key;
    std::list<Peer> _peers;
    int _failed = 0;
    int _dropped = 0;
};

} // namespace Qel::Testing
