/*
 * Gives the hangar's marker components their behaviour and offers lookups over an object's
 * children. The lookups and the disposal walk include inactive children, so hidden parts are found
 * and released as well.
 */
#include "client/lobby/hangar/meta_view_components.h"

#include <algorithm>

#include "base/format.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

bool TagsContainer::Contains(std::string_view tag) const {
    return std::ranges::find(tags, tag) != tags.end();
}

void MetaViewPivotContainer::Describe(Fields& fields) {
    fields("id", id);
    fields("pivot", pivot);
}

void MetaResourceHolderComponent::AddHolder(const ResourceHolder& holder) {
    // emplace leaves an existing entry untouched and reports false, so the first holder survives a
    // refused duplicate.
    if (!_holders.emplace(holder.Id(), holder).second) {
        throw LumoException(Format("The holder {0} is kept already", holder.Id()));
    }
}

void MetaResourceHolderComponent::Dispose() {
    // Emptying the map first keeps a second Dispose from releasing again. Setup must have run if
    // holders were added, since the manager starts null; with no holders it is not touched.
    for (const auto& [id, holder] : std::exchange(_holders, {})) {
        _resourceContextManager->ReleaseAssetHolder(holder);
    }
}

int MetaViewExtensions::LevelView(int level) {
    return level + 1;
}

int MetaViewExtensions::LevelView(const Model::AccountLevelRequirement& requirement) {
    return LevelView(requirement.Value);
}

int MetaViewExtensions::LevelView(const Model::FactionLevelRequirement& requirement) {
    return LevelView(requirement.Value);
}

MetaWeaponSlotComponent* MetaViewExtensions::TryGetWeaponSlot(const MetaViewEntity& viewEntity,
                                                              Model::SlotNumber slot) {
    for (MetaWeaponSlotComponent* weaponSlot :
         viewEntity.Object().FindAllInChildren<MetaWeaponSlotComponent>(Inactive::Include)) {
        // The first match wins; unlike TryGetPivot, a duplicate number goes unnoticed.
        if (weaponSlot->number == slot.Number()) {
            return weaponSlot;
        }
    }
    return nullptr;
}

MetaViewPivotContainer* MetaViewExtensions::TryGetPivot(const MetaViewEntity& viewEntity, std::string_view id) {
    MetaViewPivotContainer* found = nullptr;
    for (MetaViewPivotContainer* pivot :
         viewEntity.Object().FindAllInChildren<MetaViewPivotContainer>(Inactive::Include)) {
        if (pivot->ID() != id) {
            continue;
        }
        // The loop runs on after a match so that a second pivot with the same id is noticed
        // instead of the choice depending on child order.
        if (found != nullptr) {
            throw LumoException(Format("{0}. have multiple matches id: {1}", viewEntity.Object().Name(), id));
        }
        found = pivot;
    }
    return found;
}

void DisposeComponents(SceneObject& object) {
    // The search is by interface, so a new component takes part just by implementing IDisposable.
    for (IDisposable* disposable : object.FindAllInChildren<IDisposable>(Inactive::Include)) {
        disposable->Dispose();
    }
}

} // namespace Qel::Lumo::Client
