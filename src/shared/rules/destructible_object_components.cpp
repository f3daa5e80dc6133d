/*
 * Names the object's id and hit points for the wire layout.
 */
#include "shared/rules/destructible_object_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void DestructibleObjectComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    wire("hitPoints", hitPoints);
}

} // namespace Qel::Lumo::Shared
