/*
 * Turns a robot's perk description into a speed factor that the robot sets on itself and that is
 * destroyed when the perk's time is over. A repeated activation finds the running factor and
 * renews only its end, so boosts do not pile up.
 */
#include "shared/loadout/mobility_perk.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/perk_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/log.h"
#include "shared/motion/speed_factors.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.MobilityPerkUtils");

ServerEntity& FindOrAddBoost(ServerContext& server, RukEntityId robotId, float speedFactor) {
    for (ServerEntity& factor : server.GetEntitiesWithPhysicsMoveSpeedFactorParent(robotId)) {
        // A factor found under this robot may act on another target, which must not pass for its
        // own boost.
        if (factor.physicsMoveSpeedFactor().target == robotId) {
            // A factor that already runs keeps its speed; `speedFactor` counts only for a new one.
            return factor;
        }
    }
    return PhysicsMoveSpeedFactorComponentHelper::AddSpeedFactor(server, robotId, robotId, speedFactor);
}

} // namespace

void MobilityPerkUtils::TryActivateMobilityPerk(const ServerEntity& entity, Contexts& contexts) {
    if (!entity.hasEntityIdentity() || !entity.hasMobilityPerkDescription()) {
        return;
    }
    const RukEntityId id = entity.entityIdentity().value;
    const auto [speedBoost, duration] = entity.mobilityPerkDescription();
    DestroyCompanion::DestroyAfter(FindOrAddBoost(contexts.server(), id, speedBoost), duration);
    Log.Debug("Evacuation perk activated (entity_id={0},speed_boost={1:F2},duration={2})", id, speedBoost, duration);
}

} // namespace Qel::Lumo::Shared
