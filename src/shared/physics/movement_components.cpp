/*
 * Lists for the wire layout the fields of two movement components: the kind of behaviour, and a
 * speed factor with the two entities it links.
 */
#include "shared/physics/movement_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void PhysicsMoveBehaviourComponent::DescribeWire(WireLayout& wire) {
    wire("behaviourKind", behaviourKind).TypeNamed("PhysicsMoveBehaviourKind");
}

void PhysicsMoveSpeedFactorComponent::DescribeWire(WireLayout& wire) {
    wire("parent", parent);
    wire("target", target);
    wire("speedFactor", speedFactor).Below(0.01);
}

} // namespace Qel::Lumo::Shared
