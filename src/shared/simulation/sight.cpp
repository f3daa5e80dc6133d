/*
 * Reads the y Euler angle of an entity, from its sight transform if it has one, else from its
 * view; with neither it gives 0, the same as a real angle of 0.
 */
#include "shared/simulation/sight.h"

#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Shared {

float SightComponentHelper::GetViewAngle(const ClientEntity& entity) {
    if (entity.hasSight()) {
        return entity.sight().transform->EulerAngles().y;
    }
    const IViewController* view = ViewControllerCompanion::FindView(entity);
    return view != nullptr ? view->Transform().EulerAngles().y : 0;
}

} // namespace Qel::Lumo::Shared
