/*
 * Marks an entity as dead, leaving a Dead component already there untouched.
 */
#include "shared/damage/kill_utils.h"

#include "ecs_world/server_entity.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {

void KillUtils::KillViaSystem(ServerEntity& target) {
    if (!target.hasDead()) {
        target.AddDead({});
    }
}

}
