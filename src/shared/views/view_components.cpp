/*
 * Lists the fields of the animator state command for the wire, under their own names.
 */
#include "shared/views/view_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void AnimatorStateViewControllerComponent::DescribeWire(WireLayout& wire) {
    wire("stateHash", stateHash);
    wire("setTime", setTime);
    wire("commandIdx", commandIdx);
}

} // namespace Qel::Lumo::Shared
