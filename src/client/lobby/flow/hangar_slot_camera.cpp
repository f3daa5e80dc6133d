/*
 * Finds the slot's placement in the hangar scene and activates its overview camera, checking the
 * scene and then the camera before use.
 */
#include "client/lobby/flow/hangar_slot_camera.h"

#include "client/lobby/flow/hangar_model.h"
#include "client/scene/camera_manager.h"

namespace Qel::Lumo::Client {

void MoveCameraToSlot(ISceneReferencesManager& sceneReferences, IMetaCameraManager& camera,
                      const GameSettings& settings, Model::SlotNumber slot) {
    if (HangarSceneReferences* references = sceneReferences.HangarSceneReference()) {
        const HangarCharacterPlacement& placement = references->GetPlacementForSlot(slot, settings);
        if (placement.overviewCamera) {
            // False asks for the glide; HangarState::CustomEnter passes true when it activates the
            // hangar's own camera.
            camera.Camera().ActivateVirtualCamCamera(*placement.overviewCamera, false);
        }
    }
}

} // namespace Qel::Lumo::Client
