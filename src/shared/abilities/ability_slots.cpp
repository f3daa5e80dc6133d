/*
 * Reads the ability slots that a robot's template declares and puts cooldown rules on blueprints.
 * The Describe methods bind template fields to members, after which OnLoaded completes a slot that
 * names only its ability or only its cooldown. CollectDefinedAbilities then gathers both forms of
 * declaration into one list of CharacterAbilitySlot. CooldownUtils goes the other way and turns a
 * rule into the component record that matches its type.
 */
#include "shared/abilities/ability_slots.h"

#include "base/fields.h"
#include "base/overloaded.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

void SimpleEngineCooldownDescription::Describe(Fields& fields) {
    fields("cooldownTime", _rule.CooldownTime);
}

void MultipleEngineCooldownDescription::Describe(Fields& fields) {
    fields("cooldownTime", _rule.CooldownTime);
    fields("stackSize", _rule.StackSize);
    fields("delay", _rule.Delay);
    fields("isSequential", _rule.IsSequential);
}

void ToggleEngineCooldownDescription::Describe(Fields& fields) {
    fields("cooldownTimeOnEnable", _rule.CooldownTimeOnEnable);
    fields("cooldownTimeOnDisable", _rule.CooldownTimeOnDisable);
}

void CharacterAbilityEngineSlot::Describe(Fields& fields) {
    fields("slotNumber", _slotNumber);
    fields("ability", _ability);
    fields("cooldown", _cooldown);
    fields("mountPoint", _mountPoint);
}

// Afterwards the ability is looked up in every case, while the cooldown may still be null, because
// an ability without a cooldown is allowed. Slot() relies on this having run, as it does no lookup
// of its own.
void CharacterAbilityEngineSlot::OnLoaded() {
    if (!_ability && !_cooldown) {
        throw LumoException(Format("The ability slot of '{0}' is empty.", Object().Name()));
    }
    if (!_ability) {
        _ability = _cooldown->Object().Get<EngineAbilityBase>();
    } else if (!_cooldown) {
        _cooldown = _ability->Object().Find<EngineCooldownBase>();
    }
}

CharacterAbilitySlot CharacterAbilityEngineSlot::Slot() const {
    // A missing cooldown becomes an empty rule, which the client builder checks for before it
    // falls back on the template's cooldown.
    return {_slotNumber, _ability, _cooldown ? Some(_cooldown->CreateCooldown()) : std::nullopt, _mountPoint};
}

void AbilityEngineSlotNumber::Describe(Fields& fields) {
    fields("slotNumber", slotNumber);
}

std::vector<CharacterAbilitySlot> AbilityEngineUtils::CollectDefinedAbilities(const SceneObject& transform) {
    std::vector<CharacterAbilitySlot> slots;
    for (const auto* slot : transform.FindAll<CharacterAbilityEngineSlot>()) {
        slots.push_back(slot->Slot());
    }
    for (const auto* slot : transform.FindAllInChildren<AbilityEngineSlotNumber>()) {
        // The cast of a null pointer is null, so this one test skips both an object without a
        // description and one whose description does not implement IAbilitySerializationV2.
        if (EngineAbilityBase* description = GetAbilityDescription(*slot);
            dynamic_cast<IAbilitySerializationV2*>(description) != nullptr) {
            // This form of declaration has no mount point of its own, hence the null.
            slots.push_back({slot->slotNumber, *description, GetCooldown(slot->Object()), nullptr});
        }
    }
    return slots;
}

EngineAbilityBase* AbilityEngineUtils::GetAbilityDescription(const AbilityEngineSlotNumber& abilitySlot) {
    return abilitySlot.Object().Find<EngineAbilityBase>();
}

Maybe<CooldownDescription> AbilityEngineUtils::GetCooldown(const SceneObject& transform) {
    const auto* cooldown = transform.Find<EngineCooldownBase>();
    return cooldown != nullptr ? Some(cooldown->CreateCooldown()) : std::nullopt;
}

void CooldownUtils::AddCooldown(Entity& blueprint, const CooldownDescription& cooldown) {
    // Each type of rule has its own record type. Adding a rule of the same type again overwrites
    // the earlier values instead of failing on a duplicate.
    const auto put = [&]<class Record>(Record record) {
        EntityUtils::GetOrAdd<Record>(blueprint, ReplicationKind::Init) = record;
    };
    // The visitor must accept every alternative of the variant, so a new type of rule does not
    // compile until it is handled here.
    std::visit(
        Overloaded{
            [&](const SimpleCooldownDescription& rule) { put(SimpleCooldownDescriptionComponent{rule.CooldownTime}); },
            [&](const MultipleCooldownDescription& rule) {
                put(MultipleCooldownDescriptionComponent{rule.CooldownTime, rule.StackSize, rule.Delay,
                                                         rule.IsSequential});
            },
            [&](const ToggleCooldownDescription& rule) {
                put(ToggleCooldownDescriptionComponent{rule.CooldownTimeOnEnable, rule.CooldownTimeOnDisable});
            },
        },
        cooldown);
}

void CooldownUtils::AddCooldown(Entity& blueprint, const SceneComponent& cooldownProvider) {
    // An object without a cooldown leaves the blueprint unchanged.
    if (const auto cooldown = AbilityEngineUtils::GetCooldown(cooldownProvider.Object())) {
        AddCooldown(blueprint, *cooldown);
    }
}

} // namespace Qel::Lumo::Shared
