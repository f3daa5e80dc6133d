#pragma once

#include "platform/graphics/virtual_camera.h"
#include "shared/views/hierarchy.h"

namespace Qel::Lumo::Client {

/// A weapon slot of a robot's model in the hangar.
class MetaWeaponSlotComponent final : public SceneComponent, public IHierarchyNode, public IHierarchyNodeIdProvider {
public:
    int number = 0; ///< From 1.
    Ref<SceneObject> mountPoint;
    int uiCharacterWeaponsOrder = 0;   ///< Its place in the hangar's list of weapons.
    Ref<VirtualCamera> overviewCamera; ///< Frames the slot while its weapon is changed; may be absent.

    void Describe(Fields& fields) override;
    SceneObject& Transform() const override { return *mountPoint; }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {HierarchyNodeTag::Weapon}; }
    HierarchyId Id() const override { return HierarchyId::ValueOf(std::to_string(number)); }
};

} // namespace Qel::Lumo::Client
