/*
 * Lists the fields that each component sends, with the tolerance for treating two values as equal
 * and whether a value is blended.
 */
#include "shared/physics/environment_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void AnimatableObjectComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
}

void DynamicEnvironmentComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    wire("timeScale", timeScale).Below(0.0001);
    wire("activeOnStart", activeOnStart);
}

void DynamicEnvironmentObjectTimeComponent::DescribeWire(WireLayout& wire) {
    wire.As<TenThousandths>("time", time).Below(0.0001).Blended();
}

void DynamicEnvironmentLinkComponent::DescribeWire(WireLayout& wire) {
    wire("dynamicObjectId", dynamicObjectId);
    // The limit is on the squared distance, so offsets up to 0.01 apart are equal: 0.005 apart
    // gives 0.000025.
    wire("offset", offset).EqualWhen([](Vector3 a, Vector3 b) { return DistanceSquared(a, b) <= 0.0001F; }).Blended();
}

} // namespace Qel::Lumo::Shared
