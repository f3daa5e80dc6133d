#include "shared/netcode/srv_network_service.h"

#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Shared {
namespace {

void SendToPeers(ByteSpan datagram, std::span<const SrvActor> recipients, void (INetworkPeer::*send)(ByteSpan)) {
    for (const SrvActor& actor : recipients) {
        if (INetworkPeer* peer = actor.TryGetPeer()) {
            (peer->*send)(datagram);
        }
    }
}

} // namespace

void SrvNetworkService::SendReliable(const MessagePtr& message, std::span<const SrvActor> recipients) {
    SendToPeers(NetworkMessageFactory::Frame(_messageMap, *message), recipients, &INetworkPeer::SendReliable);
}

void SrvNetworkService::SendUnreliable(const MessagePtr& message, std::span<const SrvActor> recipients) {
    SendToPeers(NetworkMessageFactory::Frame(_messageMap, *message), recipients, &INetworkPeer::SendUnreliable);
}

} // namespace Qel::Lumo::Shared
