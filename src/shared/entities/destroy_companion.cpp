/*
 * Keeps a countdown in a record on the entity: scheduling writes the seconds that are left, and
 * each countdown call takes the passed time off them. Nothing here removes the entity; that is
 * left to whoever acts on the result of the countdown.
 */
#include "shared/entities/destroy_companion.h"

#include "ecs_world/client_context.h"
#include "ecs_world/entity.h"
#include "shared/entities/core_components.h"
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

void DestroyCompanion::DestroyChildren(const Entity& parent, const ClientContext& client) {
    const auto* identity = parent.Find<EntityIdentityComponent>();
    // Children are looked up by the parent's identity, so without one there is nothing to search
    // for.
    if (identity == nullptr) {
        return;
    }
    for (ClientEntity& child : client.GetEntitiesWithParent(identity->value)) {
        if (!child.hasDestroy()) {
            DestroyImmediately(child);
        }
    }
}

bool DestroyCompanion::CountDown(Entity& entity, float deltaTime) {
    auto* scheduled = entity.Find<DestroyComponent>();
    if (scheduled == nullptr) {
        return false;
    }
    scheduled->delay -= deltaTime;
    // A delay of 0.5 less a step of 0.2 leaves 0.3 and gives false; a delay of 0 has run out at
    // the first call, even with a step of 0.
    return scheduled->delay <= 0;
}

} // namespace Qel::Lumo::Shared
