#pragma once

#include <memory>

#include "base/date_time.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

class INetworkMessage;
class INetworkPeer;

/// One received message, handled and recycled within the frame.
struct NetworkMessageComponent {
    std::shared_ptr<INetworkMessage> Message;
};

/// Who sent the message of this entity.
struct SrvNetworkMessageComponent {
    Shared::PlayerId PlayerId;
    std::shared_ptr<INetworkPeer> Peer;
};

/// A message to be sent reliably to the server.
struct RpcComponent {
    std::shared_ptr<INetworkMessage> message;
};

/// The connection of a human player.
struct SrvClientPeerComponent {
    std::shared_ptr<INetworkPeer> value;
};

/// The player behind an actor.
struct SrvPlayerIdentityComponent {
    PlayerId Value;
};

/// When the actor's client was last heard from, since the start of the room.
struct SrvLastReceivedMessageTimeComponent {
    TimeSpan Value;
};

/// How often the player has joined this battle.
struct ConnectionsCountComponent {
    int value = 0;
};

/// The actor has shown network activity lately.
struct OnlineComponent {};

/// A player or bot has joined; `playersCount` includes it.
struct PlayerJoinedEventComponent {
    PlayerId playerId;
    RukActorId playerActorId;
    int playersCount = 0;
};

} // namespace Qel::Lumo::Shared
