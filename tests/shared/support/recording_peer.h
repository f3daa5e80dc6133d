/*
 * Stands in for a network connection and records what a room sends. The four send methods end in
 * one place, which turns the bytes back into a message and appends it to `received`. A message
 * that does not survive framing and parsing thus shows up in the test. Tests read the result
 * through `Last`, `received` and `disconnectReason`.
 */
#pragma once

#include <string>
#include <vector>

#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Testing {

/// A room's peer that keeps what it is sent, after a trip through the wire format.
class RecordingPeer final : public Lumo::Shared::IRoomPlayerPeer {
public:
    using MessagePtr = Lumo::Shared::MessagePtr;

    // Stays true until `Disconnect` stores a reason. Sending does not look at it, so messages
    // after a disconnect are still recorded.
    bool Connected() const override { return !disconnectReason; }
    Maybe<int> Mtu() const override { return mtu; }
    Maybe<int> Ping() const override { return {}; }
    std::string Address() const override { return "test"; }
    Maybe<Lumo::Shared::NetworkPeerGameBinding> Binding() const override { return _binding; }

    bool TryBind(const Lumo::Shared::GameId& gameId, const Lumo::Shared::PlayerId& playerId) override {
        // Accepts any binding, and a later one replaces the earlier.
        _binding = {{gameId, playerId}};
        return true;
    }

    void SendReliable(ByteSpan datagram) override {
        received.push_back(Lumo::Shared::NetworkMessageFactory::CreateMessage(_map, datagram));
    }
    void SendUnreliable(ByteSpan datagram) override { SendReliable(datagram); }
    void SendReliable(const MessagePtr& message) override {
        // Frames with the same map that the byte overload parses with, so both directions agree on
        // the message numbers.
        SendReliable(Lumo::Shared::NetworkMessageFactory::Frame(_map, *message));
    }
    void SendUnreliable(const MessagePtr& message) override { SendReliable(message); }
    void Disconnect(std::string_view reason) override { disconnectReason = std::string(reason); }

    /// The latest message of that type, or null.
    template <class T>
    const T* Last() const {
        // Walks from the newest message back. The pointer it returns refers to a message held by
        // `received`, so it must not be kept after that list is cleared.
        for (auto message = received.rbegin(); message != received.rend(); ++message) {
            if (const T* record = (*message)->template As<T>()) {
                return record;
            }
        }
        return nullptr;
    }

    std::vector<MessagePtr> received;
    Maybe<std::string> disconnectReason;
    Maybe<int> mtu;

private:
    Lumo::Shared::NetworkMessageMap _map = Lumo::Shared::RukMessageMapResolver::CollectFrom();
    Maybe<Lumo::Shared::NetworkPeerGameBinding> _binding;
};

} // namespace Qel::Testing
