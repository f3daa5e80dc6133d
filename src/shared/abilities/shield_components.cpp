/*
 * Names the fields of the shield components to the WireLayout, which ties each wire name to its
 * member.
 */
#include "shared/abilities/shield_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void ShieldComponent::DescribeWire(WireLayout& wire) {
    wire("speedFactor", speedFactor);
}

void ShieldAbilitySettingsComponent::DescribeWire(WireLayout& wire) {
    // The settings pass as one block of bytes; how they are packed inside is not described to the
    // layout.
    wire("settingsBuffer", settingsBuffer);
}

void UltraShieldAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("duration", duration);
    wire("cooldown", cooldown);
}

void SelfEnergyShieldComponent::DescribeWire(WireLayout& wire) {
    wire("hitPoints", hitPoints);
    wire("disableOnDamageCooldown", disableOnDamageCooldown);
    wire("regenerateTickTime", regenerateTickTime);
    wire("regenerateHitPointsPerTick", regenerateHitPointsPerTick);
}

void SelfEnergyShieldRefComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
}

void PassiveShieldActivationSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("initialHitPoints", initialHitPoints);
    wire("maxHitPoints", maxHitPoints);
    // The two float thresholds carry a tolerance of 0.0001, while the hit points above are whole
    // numbers and are described without one.
    wire("timeWithoutMove", timeWithoutMove).Within(0.0001F);
    wire("speedThreshold", speedThreshold).Within(0.0001F);
}

} // namespace Qel::Lumo::Shared
