/*
 * Keeps many connections pressing on one host: each poll starts the peers that are idle and
 * handles events for all. A disconnection is counted and makes its peer idle again.
 */
#include "platform/support/peer_flood.h"

#include <algorithm>

#include "base/exceptions.h"

namespace Qel::Testing {

PeerFlood::PeerFlood(int port, std::string_view key, const std::vector<std::string>& from, int countEach)
    : _port(port), _key(key) {
    for (const std::string& address : from) {
        for (int i = 0; i < countEach; ++i) {
            _peers.emplace_back(*this, address);
        }
    }
}

void PeerFlood::Poll() {
    std::ranges::for_each(_peers, &Peer::Poll);
}

void PeerFlood::Peer::Poll() {
    if (!_isUnderWay) {
        if (!_manager.Start(_from)) {
            throw SocketException("A flood's socket can't be opened");
        }
        _manager.Connect({"127.0.0.1", _flood._port}, _flood._key);
        _isUnderWay = true;
    }
    _manager.PollEvents();
}

void PeerFlood::Peer::OnPeerConnected(Platform::NetPeer&) {
    _isConnected = true;
}

void PeerFlood::Peer::OnPeerDisconnected(Platform::NetPeer&, Platform::DisconnectReason) {
    // The flag tells a connection that ended from an attempt that never succeeded, and is cleared
    // for the next attempt.
    if (std::exchange(_isConnected, false)) {
        ++_flood._dropped;
    } else {
        ++_flood._failed;
    }
    _isUnderWay = false;
}

} // namespace Qel::Testing
