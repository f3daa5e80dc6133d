#pragma once

#include <chrono>
#include <functional>

#include "base/maybe.h"
#include "platform/net/reliable_udp.h"

namespace Qel::Testing {

/// A reliable-UDP socket on loopback that keeps all that happens on it. `peer` is the latest to connect.
class TestSocket final : Platform::INetEventListener {
public:
    /// Returns the port.
    int Listen(std::string_view key, std::size_t maxPeersPerAddress = 8) {
        manager.Listen({"127.0.0.1", 0}, key, 8, maxPeersPerAddress);
        return manager.LocalPort();
    }

    /// From a loopback address of its own if one is given, such as 127.0.0.2, and from 127.0.0.1 otherwise.
    void Connect(int port, std::string_view key, const std::string& from = {}) {
        ASSERT_TRUE(manager.Start(from));
        manager.Connect({"127.0.0.1", port}, key);
    }

    void Poll() { manager.PollEvents(TimeSpan::FromMilliseconds(1)); }
    void Send(ByteSpan datagram) const { peer->Send(datagram, Platform::DeliveryMethod::ReliableOrdered); }

    Platform::NetManager manager{*this};
    std::shared_ptr<Platform::NetPeer> peer;
    std::vector<Bytes> received;
    Maybe<Platform::DisconnectReason> disconnection;

private:
    void OnPeerConnected(Platform::NetPeer& connected) override { peer = connected.shared_from_this(); }
    void OnPeerDisconnected(Platform::NetPeer&, Platform::DisconnectReason reason) override { disconnection = reason; }
    void OnNetworkReceive(Platform::NetPeer&, ByteSpan datagram) override {
        received.emplace_back(datagram.begin(), datagram.end());
    }
    void OnNetworkReceiveUnconnected(const Platform::UdpEndpoint&, ByteSpan) override {}
    void OnNetworkError(std::string_view error) override { ADD_FAILURE() << error; }
};

/// Repeats `step` until the condition holds. False if that takes longer than even a very busy machine needs.
[[nodiscard]] inline bool RepeatUntil(const std::function<void()>& step, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
    }
    return true;
}

} // namespace Qel::Testing
