/*
 * Links the two contexts through the identity that both copies of an entity carry: each lookup
 * takes it from one copy and searches the other context for it.
 */
#include "shared/entities/twins.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Shared {

ServerEntity* FindTwin(const ClientEntity& entity, const Contexts& contexts) {
    return entity.hasEntityIdentity() ? contexts.server().FindEntity(entity.entityIdentity().value) : nullptr;
}

ClientEntity* FindTwin(const ServerEntity& entity, const Contexts& contexts) {
    return entity.hasEntityIdentity() ? contexts.client().FindEntity(entity.entityIdentity().value) : nullptr;
}

// Makes a new entity at each call without looking for an existing twin, and reads the three
// records without testing for them.
ClientEntity& CreateTwin(const ServerEntity& entity, Contexts& contexts) {
    ClientEntity& twin = contexts.client().CreateEntity();
    twin.AddReplicationId(entity.replicationId());
    twin.AddOwnerId(entity.ownerId());
    twin.AddEntityIdentity(entity.entityIdentity());
    return twin;
}

} // namespace Qel::Lumo::Shared
