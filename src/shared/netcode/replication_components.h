#pragma once

#include <cstdint>
#include <memory>

#include "base/ordered_map.h"
#include "shared/netcode/replication_set.h"
#include "shared/wire/replication_kind.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class ClientInterpolationManager;

/// How a client shows a component between two received states.
enum class ClientInterpolationKind { Start, End, StartToEnd, Shadow };

/// Which of the entity's components travel. An entity without it is not replicated.
struct ReplicationComponent {
    ReplicationSet Public;        ///< to every client
    ReplicationSet Private;       ///< to the client of the owner
    ReplicationSet Init;          ///< once, in the client's initial data
    ReplicationSet Interpolation; ///< taken over by the server from an upload

    /// Throws for any kind but `Public`, `Private` and `Init`.
    void Add(const ComponentType& type, ReplicationKind kind);
};

/// The replication rules of the entity's kind have been added to its sets.
struct AutoReplicationAppliedComponent {};

/// The entity's identity on the wire, issued once by the server.
struct ReplicationIdComponent {
    std::uint32_t Value = 0;
};

/// The next replication id to issue.
struct ReplicationManagerComponent {
    std::uint32_t LastSyncId = 0;
};

/// How many states the server sends in a second.
struct ReplicationFpsComponent {
    std::uint32_t value = 0;
};

/// The frame of the last snapshot that the client has applied; the base of the next delta.
struct LastKnownServerStateComponent {
    std::uint32_t value = 0;
};

/// A server state was applied in this frame.
struct ServerStateReceived {};

/// Stamps an actor's state with its writer's clock and the server's clock as the writer knew it.
struct ClientRemoteTimeComponent {
    std::uint32_t frame = 0;
    float time = 0;
    float serverTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// Which components the client takes from the received states of a remote entity, and how.
struct ClientInterpolationComponent {
    OrderedMap<ComponentTypeShortcut, ClientInterpolationKind> components;
};

/// The client time at which the entity ran out of received states.
struct ClientExtrapolationComponent {
    float startTime = 0;
};

/// Stands in for the entity with this replication id.
struct ClientGhostComponent {
    std::uint32_t replicationId = 0;
};

/// Holds the received states around the time being shown.
struct InterpolationManagerComponent {
    std::shared_ptr<ClientInterpolationManager> value;
};

} // namespace Qel::Lumo::Shared
