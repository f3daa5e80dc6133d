/*
 * Lays out a death for the wire: its killer, if any, and its time.
 */
#include "shared/players/lifecycle_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void DeadComponent::DescribeWire(WireLayout& wire) {
    wire("killerId", killerId);
    wire("time", time).Below(0.001F);
}

} // namespace Qel::Lumo::Shared
