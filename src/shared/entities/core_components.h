#pragma once

#include <string>

#include "base/maybe.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/team.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// Marks the entity of a player, a bot or the room itself.
struct ActorComponent {
    RukActorId ActorId;

    void DescribeWire(WireLayout& wire);
};

/// The id under which the server and every client know the entity.
struct EntityIdentityComponent {
    RukEntityId value;

    void DescribeWire(WireLayout& wire);
};

/// The actor that owns the entity.
struct OwnerIdComponent {
    RukActorId Value;

    void DescribeWire(WireLayout& wire);
};

/// The entity that this one belongs to, such as the robot of a weapon.
struct ParentComponent {
    RukEntityId Value;

    void DescribeWire(WireLayout& wire);
};

/// The name of a map object.
struct NameComponent {
    std::string name;

    void DescribeWire(WireLayout& wire);
};

/// The side that the entity fights for.
struct TeamComponent {
    Team value;

    void DescribeWire(WireLayout& wire);
};

/// The actor of this client's player.
struct LocalPlayerComponent {
    RukActorId Id;
};

/// This client moves the entity itself.
struct LocalControlComponent {};

/// Another client moves the entity; this one shows the received states.
struct RemoteControlComponent {};

/// The identity of the battle, and whether the room has received its descriptions.
struct GameComponent {
    GameId id;
    std::string gameMode;
    std::string map;
    bool metaDataReceived = false;
    bool initialDataReceived = false;
    Maybe<int> roomLeaguesDivisionIndex;

    void DescribeWire(WireLayout& wire);
};

/// Whether the connection is up, for how many seconds it has been so, and how often it came up.
struct NetworkStatusComponent {
    bool connected = false;
    float timeInState = 0;
    int connectionsCount = 0;
};

/// The room obeys developer commands.
struct CheatsAllowedComponent {};

/// The player has chosen to leave the battle.
struct LeaveGameRequestComponent {};

} // namespace Qel::Lumo::Shared
