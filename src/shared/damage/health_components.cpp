/*
 * Names the fields of the health components that go over the wire, and rebuilds those that follow
 * from others.
 */
#include "shared/damage/health_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void HealthInfoAggregateComponent::TakeIdsFromKey() {
    ownerId = key.OwnerId;
    sourceId = key.SourceId;
}

// The key already contains both ids, so they are declared local and derived from it with
// `TakeIdsFromKey`. A new field that follows from the key needs the same two steps.
void HealthInfoAggregateComponent::DescribeWire(WireLayout& wire) {
    wire("key", key).TypeNamed("HealthInfoAggregateKey");
    wire("value", value);
    wire.Local("ownerId", "RukEntityId");
    wire.Local("sourceId", "RukEntityId");
    wire.ThenDerive<&HealthInfoAggregateComponent::TakeIdsFromKey>(*this);
}

void HealthRegenerationComponent::DescribeWire(WireLayout& wire) {
    wire("health", health);
    wire("tickTime", tickTime);
}

void HealthRegenerationRestrictionComponent::DescribeWire(WireLayout& wire) {
    wire("capacity", capacity);
}

void HealthRegenerationSegmentsComponent::DescribeWire(WireLayout& wire) {
    wire("max", max);
    wire("current", current);
}

void HealthRegenerationPoolComponent::DescribeWire(WireLayout& wire) {
    wire("amount", amount);
    wire("size", size);
}

} // namespace Qel::Lumo::Shared
