#pragma once

#include "ecs_world/fwd.h"
#include "shared/netcode/network_message.h"
#include "shared/netcode/state_parts.h"
#include "shared/netcode/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// One frame of the server's world as a client received it. It never changes, so frames share what they have in common
/// and any thread may read one.
struct ShadowServerContext {
    /// Sorted by key. A flat list, since every frame begins as a copy of another.
    template <class Key, class Value>
    using Table = std::vector<std::pair<Key, std::shared_ptr<const Value>>>;

    /// By server slot.
    using Components = Table<int, void>;

    /// By replication id.
    Table<std::uint32_t, Components> entities;

    /// Makes the server context equal to this, reporting only what differs. Entities that this lacks, and their twins
    /// in the client context, are marked for destruction.
    void CopyTo(Contexts& contexts) const;
};

/// Hands a decoded frame from the connection to the game. It never travels.
struct ServerStateDelta {
    static constexpr std::string_view MessageName = "ServerStateDelta";

    std::shared_ptr<const ShadowServerContext> context;
    std::uint32_t version = 0; ///< the server's frame
};

/// Decodes the snapshots of one connection, and keeps the latest as bases for the deltas to come.
class ShadowServerState {
public:
    static constexpr std::size_t HistorySize = 100;

    /// What the game gets for a received message: the message itself, or for a state part the frame that it completes,
    /// or else null.
    MessagePtr Pass(MessagePtr message);
    /// Takes a part as it came from the wire, and gives the frame that it completes.
    Maybe<ServerStateDelta> Receive(const NetSyncState& part);
    /// Takes a whole, decompressed state. One that cannot be read is logged and changes nothing.
    Maybe<ServerStateDelta> UpdateWith(const NetSyncState& message);

private:
    void ReadEntities(const NetSyncState& message, ShadowServerContext& context);
    void ReadComponents(IDataReader& reader, bool isDelta, ShadowServerContext::Components& components);
    std::string DescribeSequence() const;

    NetSyncStateComposer _composer;
    std::deque<ServerStateDelta> _states; // the newest first
    std::vector<int> _componentsDebugSequence;
};

} // namespace Qel::Lumo::Shared
