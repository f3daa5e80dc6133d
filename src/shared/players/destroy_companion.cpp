/*
 * Schedules an entity's destruction by storing a delay in a component on it; both calls end in the
 * same write, the immediate one with 0.
 */
#include "shared/players/destroy_companion.h"

#include "ecs_world/entity.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {

void DestroyCompanion::DestroyAfter(Entity& entity, float delaySeconds) {
    if (auto* scheduled = entity.Find<DestroyComponent>()) {
        scheduled->delay = delaySeconds;
    } else {
        entity.Replace(DestroyComponent{delaySeconds});
    }
}

void DestroyCompanion::DestroyImmediately(Entity& entity) {
    DestroyAfter(entity, 0);
}

} // namespace Qel::Lumo::Shared
