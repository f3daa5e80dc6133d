/*
 * Gives the wire layout the fields of the three bot components that describe themselves to it,
 * each under its own name as key.
 */
#include "shared/bots/ai_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void AiBrainComponent::DescribeWire(WireLayout& wire) {
    wire("ownerId", ownerId);
}

void AiAssignBehaviourComponent::DescribeWire(WireLayout& wire) {
    wire("behaviour", behaviour);
}

void AiNetworkSyncComponent::DescribeWire(WireLayout& wire) {
    wire("lastSyncNodeId", lastSyncNodeId);
    wire("lastControllingAgent", lastControllingAgent);
}

} // namespace Qel::Lumo::Shared
