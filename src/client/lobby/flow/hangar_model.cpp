/*
 * Maps a drop-team slot to its place in the hangar scene, switches the scene's listed objects
 * between two configured states, and looks up the scene references. The getters of
 * SceneReferencesManager return what the last Rebuild found, so Rebuild has to run once the scenes
 * are loaded.
 */
#include "client/lobby/flow/hangar_model.h"

#include "base/format.h"
#include "client/core/settings/game_settings.h"
#include "client/lobby/hangar/shop_scene.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void HangarCharacterPlacement::Describe(Fields& fields) {
    fields("pivot", pivot);
    fields("overviewCamera", overviewCamera);
}

void SceneReferenceSceneObjectConfig::Describe(Fields& fields) {
    fields("target", target);
    fields("enterState", enterState);
    fields("exitState", exitState);
}

const HangarCharacterPlacement& HangarSceneReferences::GetPlacementForSlot(Model::SlotNumber slot,
                                                                           const GameSettings& settings) const {
    const std::vector<int>& order = settings.hangarSlotsOrder;
    if (slot.Index() >= static_cast<int>(order.size())) {
        throw IndexOutOfRangeException(Format("hangarSlotsOrder has no place for slot {0}", slot.Number()));
    }
    // With hangarSlotsOrder {2, 0, 1}, a slot whose index is 0 stands at characterPlacements[2].
    const int placement = order[slot.Index()];
    // The order comes from the settings and the placements from the scene, so an entry can name a
    // place the scene lacks; that throws instead of reading outside the vector.
    if (placement < 0 || placement >= static_cast<int>(characterPlacements.size())) {
        throw IndexOutOfRangeException(
            Format("The hangar has no placement {0}, for slot {1}", placement, slot.Number()));
    }
    return characterPlacements[placement];
}

void HangarSceneReferences::ChangeActiveSceneObjects(bool isActive) const {
    for (const auto& entry : activeSceneObjectsList) {
        // An entry without a target is skipped and the rest are still switched.
        if (entry.target) {
            entry.target->SetActive(isActive ? entry.enterState : entry.exitState);
        }
    }
}

void HangarSceneReferences::Describe(Fields& fields) {
    fields("virtualCamera", virtualCamera);
    fields("characterPlacements", characterPlacements);
    fields("activeSceneObjectsList", activeSceneObjectsList);
}

void SceneReferencesManager::Rebuild() {
    // Inactive objects count too, so references on a switched-off object are found.
    _hangar = _world.FindFirst<HangarSceneReferences>(Inactive::Include);
    _upgrade = _world.FindFirst<UpgradeSceneReferences>(Inactive::Include);
}

} // namespace Qel::Lumo::Client
