#pragma once

#include "shared/views/hierarchy.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Shared {

/// A place for a weapon, on the root of a robot's template.
class WeaponSlotComponent final : public SceneComponent,
                                  public IHierarchyNode,
                                  public IHierarchyNodeIdProvider,
                                  public IWeaponMoveRestrictions {
public:
    void Describe(Fields& fields) override;

    /// From 1.
    int Number() const { return _number; }
    /// The weapon's place on the HUD; below 1, its number is.
    int BattleHudOrder() const { return _battleHudOrder; }
    /// The slot of the ability that uses this mount point, with either sign.
    int AbilitySlot() const { return _abilitySlot; }

    HierarchyId Id() const override { return HierarchyId::ValueOf(std::to_string(_number)); }
    SceneObject& Transform() const override { return *_mountPoint; }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {HierarchyNodeTag::Weapon}; }
    const WeaponDeviationLimits& DeviationLimits() const override { return _limits; }

private:
    int _number = 0;
    int _battleHudOrder = -1;
    int _abilitySlot = 0;
    Ref<SceneObject> _mountPoint;
    WeaponDeviationLimits _limits;
};

} // namespace Qel::Lumo::Shared
