/*
 * Looks up the platform camera through the battle's camera record, giving null when either the
 * record or its pointer is absent.
 */
#include "shared/camera/camera.h"

#include "ecs_world/client_context.h"
#include "shared/camera/camera_components.h"

namespace Qel::Lumo::Shared {

Platform::Camera* CameraComponentHelper::GetCamera(ClientContext& client) {
    const ICamera* camera = client.hasCamera() ? client.camera().Camera : nullptr;
    return camera != nullptr ? &camera->Camera() : nullptr;
}

} // namespace Qel::Lumo::Shared
