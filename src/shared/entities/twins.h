#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

// On a client, an entity of the battle exists twice: as the server sent it, in the server context, and as the client
// works on it, in the client context. The two share their identity.

/// Null when the entity has no identity, or the other context has no entity with it.
ServerEntity* FindTwin(const ClientEntity& entity, const Contexts& contexts);
ClientEntity* FindTwin(const ServerEntity& entity, const Contexts& contexts);

/// Makes the client's twin of a replicated entity, with its replication id, owner and identity.
ClientEntity& CreateTwin(const ServerEntity& entity, Contexts& contexts);

} // namespace Qel::Lumo::Shared
