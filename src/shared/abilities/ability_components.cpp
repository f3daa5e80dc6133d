/*
 * Names the fields of the ability components for the wire layout, binding each name to the member
 * that holds its value. The activation parameters of a weapon-like ability are the exception.
 */
#include "shared/abilities/ability_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void AbilityComponent::DescribeWire(WireLayout& wire) {
    wire("abilityId", abilityId).TypeNamed("AbilityId");
    wire("characterId", characterId);
    wire("abilityKindCode", abilityKindCode);
}

void ActivateByAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("abilitySlot", abilitySlot);
    wire("abilityId", abilityId).TypeNamed("AbilityId");
    wire("characterId", characterId);
}

void RelatedToAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("abilityId", abilityId).TypeNamed("AbilityId");
    wire("characterId", characterId);
}

void SubAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("slotNumber", slotNumber);
}

// These entries give only a name and a type name and bind no member, in keeping with a component
// that is never sent.
void WeaponLikeActivationParametersComponent::DescribeWire(WireLayout& wire) {
    wire.Local("aimTargetId", "IntField");
    wire.Local("aimTargetPointIndex", "IntField");
    wire.Local("aimTargetZoneKind", "IntField");
    wire.Local("aimPoint", "Vector3Field");
}

} // namespace Qel::Lumo::Shared
