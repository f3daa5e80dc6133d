/*
 * Lists the fields of the frame number and battle clock components under text keys for the
 * `WireLayout`.
 */
#include "shared/services/time_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void TimeComponent::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void GameTimeComponent::DescribeWire(WireLayout& wire) {
    wire("timeFromStart", timeFromStart);
    wire("gameDuration", gameDuration);
}

} // namespace Qel::Lumo::Shared
