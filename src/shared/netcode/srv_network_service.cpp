#include "shared/netcode/srv_network_service.h"

#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Shared {
namespace {

using SendBytes = void (INetworkPeer::*)(ByteSpan);
using SendMessage = void (INetworkPeer::*)(const MessagePtr&);

/// The message is framed once, for the first peer that needs its bytes; a peer in this process takes it as it is.
void SendToPeers(const NetworkMessageMap& map, const MessagePtr& message, std::span<const SrvActor> recipients,
                 SendBytes sendBytes, SendMessage sendMessage) {
    Maybe<ByteSpan> datagram;
    for (const SrvActor& actor : recipients) {
        INetworkPeer* peer = actor.TryGetPeer();
        if (peer == nullptr) {
            continue;
        }
        if (peer->TakesMessages()) {
            (peer->*sendMessage)(message);
            continue;
        }
        if (!datagram) {
            datagram = NetworkMessageFactory::Frame(map, *message);
        }
        (peer->*sendBytes)(*datagram);
    }
}

} // namespace

void SrvNetworkService::SendReliable(const MessagePtr& message, std::span<const SrvActor> recipients) {
    SendToPeers(_messageMap, message, recipients, &INetworkPeer::SendReliable, &INetworkPeer::SendReliable);
}

void SrvNetworkService::SendUnreliable(const MessagePtr& message, std::span<const SrvActor> recipients) {
    SendToPeers(_messageMap, message, recipients, &INetworkPeer::SendUnreliable, &INetworkPeer::SendUnreliable);
}

} // namespace Qel::Lumo::Shared
