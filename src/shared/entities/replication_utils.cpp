/*
 * Adds the replication record to an entity on demand and, in the same step, clears the marker that
 * says the automatic rules were applied.
 */
#include "shared/entities/replication_utils.h"

#include "ecs_world/context.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Shared {

ReplicationComponent& ReplicationUtils::AddReplication(Entity& entity) {
    // Only the first call resets the marker. Later calls return the same record, with the
    // component types that were added to it before.
    if (!entity.Has<ReplicationComponent>()) {
        entity.Replace(ReplicationComponent{});
        DropAutoReplication(entity);
    }
    return entity.Get<ReplicationComponent>();
}

ReplicationComponent& ReplicationUtils::AddReplication(Entity& entity, const ComponentType& type,
                                                       ReplicationKind kind) {
    ReplicationComponent& replication = AddReplication(entity);
    replication.Add(type, kind);
    return replication;
}

void ReplicationUtils::DropAutoReplication(Entity& entity) {
    // In other contexts, such as meta, this does nothing.
    if (const ContextKind kind = entity.Owner().Info().kind;
        kind == ContextKind::Client || kind == ContextKind::Server) {
        entity.SetFlag(entity.IndexOf(ComponentType::Of<AutoReplicationAppliedComponent>()), false);
    }
}

} // namespace Qel::Lumo::Shared
