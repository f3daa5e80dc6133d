/*
 * Describes a position for the wire with an unclamped blend, which may overshoot its ends.
 */
#include "shared/physics/transform_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void PositionComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).BlendedBy<LerpUnclamped<Vector3>>();
}

} // namespace Qel::Lumo::Shared
