#pragma once

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

namespace PhysicalDamageAcceptorCompanion {

/// The entity that takes the hits on an object: that of the nearest view at or above it that takes any. Else null.
inline ClientEntity* FindDamageAcceptor(const SceneObject& transform) {
    return ClientEntityUtil::FindViewEntityInParent(
        transform, [](const ClientEntity& entity) { return entity.isPhysicalDamageAcceptor(); });
}

} // namespace PhysicalDamageAcceptorCompanion

} // namespace Qel::Lumo::Shared
