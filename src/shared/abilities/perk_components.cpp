/*
 * Names the fields of the regeneration and poison settings to the WireLayout that it is handed, so
 * one function per struct ties a wire name to the member that holds its value.
 */
#include "shared/abilities/perk_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void HealthRegenerationPassiveAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("regenerateTickTime", regenerateTickTime);
    wire("regenerateHitPointsPerTick", regenerateHitPointsPerTick);
    wire("regenerationSegments", regenerationSegments);
}

void HermitDotGlobalSettings::DescribeWire(WireLayout& wire) {
    wire("damageAccumulationTimeoutSeconds", damageAccumulationTimeoutSeconds);
    wire("instantDamageDelaySeconds", instantDamageDelaySeconds);
    // The list goes through StrictList, unlike the single numbers around it. Its length matters as
    // well as its values, since there is one coefficient per stack.
    wire.As<StrictList<float>>("instantDamageCoefficients", instantDamageCoefficients);
    wire("dotDurationSeconds", dotDurationSeconds);
    wire("dotTickDurationSeconds", dotTickDurationSeconds);
    wire("dotPercentFromInstanceDamage", dotPercentFromInstanceDamage);
}

void HermitDotCharacterSettings::DescribeWire(WireLayout& wire) {
    wire("instantDamageAmount", instantDamageAmount);
}

void HermitDotWeaponSettings::DescribeWire(WireLayout& wire) {
    wire("incomingDamageAccumulationThreshold", incomingDamageAccumulationThreshold);
}

} // namespace Qel::Lumo::Shared
