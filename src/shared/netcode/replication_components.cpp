/*
 * Sorts component types into the set for their audience, and describes how an actor's time stamp
 * is laid out and compared on the wire.
 */
#include "shared/netcode/replication_components.h"

#include "base/format.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void ReplicationComponent::Add(const ComponentType& type, ReplicationKind kind) {
    switch (kind) {
    case ReplicationKind::Public:
        return Public.Add(type);
    case ReplicationKind::Private:
        return Private.Add(type);
    case ReplicationKind::Init:
        return Init.Add(type);
    // `Interpolation` has no kind here, so that set can't be filled through this method.
    default:
        throw LumoException(Format("Unexpected replication kind: {0}", kind));
    }
}

void ClientRemoteTimeComponent::DescribeWire(WireLayout& wire) {
    wire("frame", frame);
    // Two times that differ by less than 0.00001 count as equal.
    wire.As<TenThousandths>("time", time).Below(0.00001);
    // A difference in `serverTime` alone doesn't make two stamps unequal.
    wire.As<TenThousandths>("serverTime", serverTime).NotCompared();
}

} // namespace Qel::Lumo::Shared
