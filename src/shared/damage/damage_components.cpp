/*
 * Describes how absorbers, effect states and damage over time are laid out for the network, field
 * by field.
 */
#include "shared/damage/damage_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void DamageAbsorberComponent::DescribeWire(WireLayout& wire) {
    wire("defendId", defendId);
    wire("priority", priority);
}

void EffectStateComponent::DescribeWire(WireLayout& wire) {
    wire("victimId", victimId);
    wire.As<OneByte>("damageKind", damageKind).TypeNamed("DamageKind");
    wire("duration", duration).Below(0.01);
    wire("timeToDestroy", timeToDestroy).Below(0.01).Blended();
    wire("damageAmount", damageAmount);
    wire("stackAmount", stackAmount);
}

void DotEffectSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("settings", settings).TypeNamed("DotEffectSettings");
}

void DotEffectOnDamageTriggerDescriptionComponent::DescribeWire(WireLayout& wire) {
    // The field is a mask that can hold several kinds at once, although it is announced under the
    // type name of a single kind.
    wire("damageMask", damageMask).TypeNamed("DamageKind");
}

} // namespace Qel::Lumo::Shared
