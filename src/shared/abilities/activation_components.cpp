/*
 * Names the activation fields for the wire layout: the request, the counters with their times, the
 * reason for the last end and the time left.
 */
#include "shared/abilities/activation_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void ActivationRequestComponent::DescribeWire(WireLayout& wire) {
    wire("requestNumber", requestNumber);
    wire("activationParameters", activationParameters);
}

void ActivationComponent::DescribeWire(WireLayout& wire) {
    wire("activationNumber", activationNumber);
    wire("activationTime", activationTime);
    wire("deactivationNumber", deactivationNumber);
    wire("deactivationTime", deactivationTime);
}

void LastDeactivationReason::DescribeWire(WireLayout& wire) {
    wire("value", value).TypeNamed("DeactivationReason");
}

// The time left is given a far smaller bound than the full time, 0.000001 against 0.01.
void AutoDeactivateComponent::DescribeWire(WireLayout& wire) {
    wire("timeTillDeactivation", timeTillDeactivation).Within(0.000001F);
    wire("fullTime", fullTime).Within(0.01F);
}

} // namespace Qel::Lumo::Shared
