/*
 * Wraps one network connection for the rooms: messages are framed with the host's message map and
 * sent either reliably in order or unreliably.
 */
#include "backend/host/battle_peer.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Backend {
namespace {

using Platform::DeliveryMethod;

const Shared::Logger Log("BattlePeer");

} // namespace

bool BattlePeer::TryBind(const Shared::GameId& gameId, const Shared::PlayerId& playerId) {
    // A bound peer stays with its first game and player; a later call changes nothing and returns
    // false.
    if (_binding) {
        return false;
    }
    _binding = Shared::NetworkPeerGameBinding{gameId, playerId};
    return true;
}

void BattlePeer::SendReliable(ByteSpan datagram) {
    _connection->Send(datagram, DeliveryMethod::ReliableOrdered);
}

void BattlePeer::SendUnreliable(ByteSpan datagram) {
    _connection->Send(datagram, DeliveryMethod::Unreliable);
}

void BattlePeer::SendReliable(const Shared::MessagePtr& message) {
    // Goes through the byte overload above, so the delivery method is chosen in one place.
    SendReliable(Shared::NetworkMessageFactory::Frame(_messageMap, *message));
}

void BattlePeer::SendUnreliable(const Shared::MessagePtr& message) {
    SendUnreliable(Shared::NetworkMessageFactory::Frame(_messageMap, *message));
}

void BattlePeer::Disconnect(std::string_view reason) {
    // A second call, or one after the client has left, neither logs nor disconnects again.
    if (Connected()) {
        if (const Maybe<std::string> line =
                _lines.Let(Format("disconnected by the host:{0}", reason),
                           Format("Peer disconnected by the host (peer_address={0},reason={1})", Address(), reason))) {
            Log.Info(*line);
        }
        _connection->Disconnect();
    }
}

} // namespace Qel::Lumo::Backend
