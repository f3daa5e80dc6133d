/*
 * Hands the fields of the combat ability components to a wire layout, one call for each field,
 * with its name and the member itself. What travels is what is listed here, so a new member of one
 * of these structs stays off the wire until it gets a call too.
 */
#include "shared/abilities/combat_ability_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void InvisibilityAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("activationDelay", activationDelay);
    wire("firstDuration", firstDuration);
    wire("secondDuration", secondDuration);
}

void HankAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("duration", duration);
    wire("cooldown", cooldown);
    wire("stopTime", stopTime);
    wire("temporaryHp", temporaryHp);
    wire("speedFactor", speedFactor);
    // The member is not passed here, just its name and the name of its type, so this call gives
    // the layout no access to the value of absorberId.
    wire.Local("absorberId", "RukEntityId");
}

void DaruviAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("duration", duration);
    wire("cooldown", cooldown);
    wire("selfDamageTickTime", selfDamageTickTime);
    wire("selfDamageAmountPerTick", selfDamageAmountPerTick);
    wire("minHealthPercent", minHealthPercent);
    wire("zoneHeight", zoneHeight);
    wire("zoneRadius", zoneRadius);
    // Unlike the settings around it, this changes during use: the server rewrites it as the zone
    // grows.
    wire("actualZoneRadius", actualZoneRadius);
    wire("zoneRadiusSpeed", zoneRadiusSpeed);
    wire("zoneDamage", zoneDamage);
    wire("zoneSpeedFactor", zoneSpeedFactor);
    wire("vampiringFactor", vampiringFactor);
    wire("vfx", vfx);
}

void SwarmAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("activationDelay", activationDelay);
    wire("targetingRadiusSqr", targetingRadiusSqr);
    wire("targetingHeight", targetingHeight);
    wire("restoreHealthAbsolute", restoreHealthAbsolute);
    wire("restoreHealthPercent", restoreHealthPercent);
    wire("restoreHealthDelay", restoreHealthDelay);
    wire("cooldownPerTarget", cooldownPerTarget);
}

void SpawnDelayRequiredComponent::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

} // namespace Qel::Lumo::Shared
