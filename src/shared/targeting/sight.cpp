/*
 * Takes the yaw from an entity's sight transform, which wins even when a view exists too; the view
 * is looked up only as the fallback, and its absence gives 0.
 */
#include "shared/targeting/sight.h"

#include "ecs_world/client_entity.h"
#include "platform/math/euler_angles.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

float SightComponentHelper::GetViewAngle(const ClientEntity& entity) {
    if (entity.hasSight()) {
        return YawDegreesOf(entity.sight().transform->Rotation());
    }
    const IViewController* view = ViewControllerCompanion::FindView(entity);
    return view != nullptr ? YawDegreesOf(view->Transform().Rotation()) : 0;
}

} // namespace Qel::Lumo::Shared
