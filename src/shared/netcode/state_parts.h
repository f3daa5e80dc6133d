#pragma once

#include "base/maybe.h"
#include "shared/netcode/net_sync_state.h"

namespace Qel::Lumo::Shared {

class BitBufferSerializer;

/// Turns a written state into the messages that carry it.
namespace StateParts {

/// The most that a state may be, before and after compression.
inline constexpr std::size_t MaxPayload = 65535;

/// Compresses a long state and cuts it into parts that fit `mtu`; without one it stays whole. Each part is a copy of
/// `header` with its share of the payload. Throws for a state that the fields of a message cannot describe.
std::vector<NetSyncState> Cut(NetSyncState header, BitBufferSerializer& state, Maybe<int> mtu);
/// The state as one message of `header`, as it was written: for a peer in this process, which takes the message itself,
/// so that nothing is gained by making it smaller. Throws as `Cut` does for a state that is too long.
NetSyncState Whole(NetSyncState header, BitBufferSerializer& state);

} // namespace StateParts

/// Joins the parts of one sender's states. It collects only the newest frame that it has heard of.
class NetSyncStateComposer {
public:
    /// The whole, decompressed state, if this part completes it: `message` itself where it is whole already and not
    /// compressed, else one that this keeps until the next `Add`.
    const NetSyncState* Add(const NetSyncState& message);
    /// What it gives may be the message itself, which a temporary would not outlive.
    const NetSyncState* Add(NetSyncState&&) = delete;

private:
    Maybe<NetSyncState> Collect(const NetSyncState& part);

    std::vector<NetSyncState> _parts;
    NetSyncState _whole; ///< the last that was joined or decompressed
    std::uint32_t _lastReceivedFrame = 0;
};

} // namespace Qel::Lumo::Shared
