#pragma once

#include "meta_model/items/slot_number.h"

namespace Qel::Lumo::Client {

class IMetaCameraManager;
class ISceneReferencesManager;
struct GameSettings;

/// Moves the lobby's camera to the overview camera of a drop-team slot, gliding there rather than cutting. Nothing
/// happens while the hangar scene, or that slot's camera, is missing.
void MoveCameraToSlot(ISceneReferencesManager& sceneReferences, IMetaCameraManager& camera,
                      const GameSettings& settings, Model::SlotNumber slot);

} // namespace Qel::Lumo::Client
