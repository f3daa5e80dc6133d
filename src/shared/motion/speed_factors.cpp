/*
 * Slows and boosts live as separate server entities that point at a source and a target. Adding
 * creates one such entity, removing walks those of the source and destroys the ones aimed at the
 * target, and the factor is worked out afresh from the target's entities on each query, so no
 * total has to be kept in step.
 */
#include "shared/motion/speed_factors.h"

#include "ecs_world/server_context.h"
#include "shared/entities/replication_utils.h"

namespace Qel::Lumo::Shared {

ServerEntity& PhysicsMoveSpeedFactorComponentHelper::AddSpeedFactor(ServerContext& server, RukEntityId targetId,
                                                                    RukEntityId sourceId, float factor) {
    ServerEntity& entity = server.CreateEntity();
    ReplicationUtils::AddReplication<PhysicsMoveSpeedFactorComponent>(entity, ReplicationKind::Public);
    entity.AddPhysicsMoveSpeedFactor({.parent = sourceId, .target = targetId, .speedFactor = factor});
    return entity;
}

void PhysicsMoveSpeedFactorComponentHelper::RemoveSpeedFactor(ServerContext& server, RukEntityId targetId,
                                                              RukEntityId sourceId) {
    for (ServerEntity& entity : server.GetEntitiesWithPhysicsMoveSpeedFactorParent(sourceId)) {
        if (entity.physicsMoveSpeedFactor().target == targetId) {
            entity.Destroy();
        }
    }
}

float PhysicsUtils::GetSpeedFactor(const ServerContext& server, RukEntityId entityId, PhysicsImmunityKind immunity) {
    if ((static_cast<int>(immunity) & static_cast<int>(PhysicsImmunityKind::Speed)) != 0) {
        return 1;
    }
    // Both start at 1, so a target without factors gets 1 and a boost never counts as a slow.
    // Factors 1.5, 1.2, 0.8 and 0.5 give 1.5 * 0.5 = 0.75.
    float boost = 1;
    float slow = 1;
    for (const ServerEntity& entity : server.GetEntitiesWithPhysicsMoveSpeedFactorTarget(entityId)) {
        boost = std::max(boost, entity.physicsMoveSpeedFactor().speedFactor);
        slow = std::min(slow, entity.physicsMoveSpeedFactor().speedFactor);
    }
    return boost * slow;
}

} // namespace Qel::Lumo::Shared
