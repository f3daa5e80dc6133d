#pragma once

#include <vector>

#include "shared/loadout/ability_description.h"
#include "shared/views/hierarchy.h"

namespace Qel::Lumo::Shared {

// How a robot's template declares its abilities: either a `CharacterAbilityEngineSlot` on its root, or a child object
// with an `AbilityEngineSlotNumber`, a description and a cooldown.

/// A template's cooldown rule. That of a configured ability comes from its table instead.
class EngineCooldownBase : public SceneComponent {
public:
    virtual CooldownDescription CreateCooldown() const = 0;
};

class SimpleEngineCooldownDescription final : public EngineCooldownBase {
public:
    void Describe(Fields& fields) override;
    CooldownDescription CreateCooldown() const override { return _rule; }

private:
    SimpleCooldownDescription _rule;
};

class MultipleEngineCooldownDescription final : public EngineCooldownBase {
public:
    void Describe(Fields& fields) override;
    CooldownDescription CreateCooldown() const override { return _rule; }

private:
    MultipleCooldownDescription _rule;
};

class ToggleEngineCooldownDescription final : public EngineCooldownBase {
public:
    void Describe(Fields& fields) override;
    CooldownDescription CreateCooldown() const override { return _rule; }

private:
    ToggleCooldownDescription _rule;
};

/// A slot that is also the node on which its ability's view is mounted. Of the ability and the cooldown, one may be
/// left out when it lies on the object of the other.
class CharacterAbilityEngineSlot final : public SceneComponent, public IHierarchyNode, public IHierarchyNodeIdProvider {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    CharacterAbilitySlot Slot() const;

    HierarchyId Id() const override { return HierarchyId::ValueOf(std::to_string(_slotNumber)); }
    SceneObject& Transform() const override { return _mountPoint ? *_mountPoint : Object(); }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {HierarchyNodeTag::Ability}; }

private:
    std::uint32_t _slotNumber = 1;
    Ref<EngineAbilityBase> _ability;
    Ref<EngineCooldownBase> _cooldown;
    Ref<SceneObject> _mountPoint;
};

/// Puts the ability on its object into a slot.
class AbilityEngineSlotNumber final : public SceneComponent {
public:
    static constexpr std::uint32_t DefaultSlotNumber = 1;

    std::uint32_t slotNumber = DefaultSlotNumber;

    void Describe(Fields& fields) override;
};

namespace AbilityEngineUtils {

/// The slots on the root, then those of the children.
std::vector<CharacterAbilitySlot> CollectDefinedAbilities(const SceneObject& transform);
/// Null when the slot's object has none.
EngineAbilityBase* GetAbilityDescription(const AbilityEngineSlotNumber& abilitySlot);
Maybe<CooldownDescription> GetCooldown(const SceneObject& transform);

} // namespace AbilityEngineUtils

namespace CooldownUtils {

/// Puts a rule on a blueprint, in the form in which it is uploaded.
void AddCooldown(Entity& blueprint, const CooldownDescription& cooldown);
/// The same with the rule on a component's object, if there is one.
void AddCooldown(Entity& blueprint, const SceneComponent& cooldownProvider);

} // namespace CooldownUtils

} // namespace Qel::Lumo::Shared
