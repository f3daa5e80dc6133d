/*
 * Marks entities as dead, and objects also for destruction, leaving both as components on the
 * entity.
 */
#include "shared/combat/kill_utils.h"

#include "ecs_world/server_entity.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {

namespace {

void MarkDead(Maybe<RukActorId> killerId, ServerEntity& target) {
    // The first death stands: a later call neither adds a second record nor changes the credited
    // killer.
    if (!target.hasDead()) {
        target.AddDead({.killerId = killerId});
    }
}

} // namespace

void KillUtils::Kill(RukActorId killerId, ServerEntity& target) {
    MarkDead(killerId, target);
}

void KillUtils::KillViaSystem(ServerEntity& target) {
    MarkDead({}, target);
}

void KillUtils::DestroyObject(Maybe<RukActorId> killerId, ServerEntity& entity) {
    MarkDead(killerId, entity);
    entity.ReplaceDestroy({});
}

} // namespace Qel::Lumo::Shared
