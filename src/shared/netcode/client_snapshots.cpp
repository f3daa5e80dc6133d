/*
 * Brings the room's state into the client's contexts: a delta is applied to the mirror, its
 * version is noted on the local actor, and a flag tells later systems that fresh state has
 * arrived. The flag has to be lowered before messages are handled, and marked entities are
 * destroyed last.
 */
#include "shared/netcode/client_snapshots.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Shared {

void ClientResetServerStateReceivedFlagSystem::Execute() {
    _contexts.client().isServerStateReceived(false);
}

void ClientHandleDeltaNetSyncSystem::Handle(const ServerStateDelta& message) {
    _mirror.Apply(message.context, _contexts);
    ClientContext& client = _contexts.client();
    // Without a local player or its actor the state still counts as applied, but no version is
    // noted.
    if (ClientEntity* actor = client.hasLocalPlayer() ? client.FindActor(client.localPlayer().Id) : nullptr) {
        EntityUtils::GetOrAdd<LastKnownServerStateComponent>(*actor).value = message.version;
    }
    client.isServerStateReceived(true);
}

ClientCleanupDestroyedServerEntitiesSystem::ClientCleanupDestroyedServerEntitiesSystem(Contexts& contexts)
    : _destroyed(contexts.server().GetGroup(ServerMatcher::Destroy)) {}

void ClientCleanupDestroyedServerEntitiesSystem::Execute() {
    for (ServerEntity& entity : _destroyed) {
        entity.Destroy();
    }
}

} // namespace Qel::Lumo::Shared
