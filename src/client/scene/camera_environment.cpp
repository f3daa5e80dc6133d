/*
 * Binds the camera rig's nodes to the field names of its template; the model's contents are set at
 * run time instead.
 */
#include "client/scene/camera_environment.h"

#include "base/fields.h"
#include "client/scene/hierarchy_controller.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void CameraReferences::Describe(Fields& fields) {
    fields("horizontal", horizontal);
    fields("vertical", vertical);
    fields("calculatedLookAtPivot", calculatedLookAtPivot);
    fields("moveRoot", moveRoot);
    fields("horizontalDistance", horizontalDistance);
    fields("finalCameraRoot", finalCameraRoot);
    // The only node required, since showing a virtual camera uses no other, while free flight also
    // needs `moveRoot`, `horizontal` and `finalCameraRoot`.
    fields.Required("camera", camera);
    fields("hierarchyController", hierarchyController);
}

void CameraEnvironment::Describe(Fields& fields) {
    fields.Required("references", references);
}

} // namespace Qel::Lumo::Client
