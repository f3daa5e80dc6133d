#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

/// Who drives an entity: the actor that owns it, or the player whose client runs its AI.
namespace AiCompanion {

bool ControlledBy(const ServerEntity& entity, RukActorId actorId);
/// By the entity's twin in the server context; false without one.
bool ControlledBy(const ClientEntity& entity, const Contexts& contexts, RukActorId actorId);
/// The test for a message that acts on an entity. False for a player who has not joined.
bool ControlledBy(const ServerEntity& entity, const Contexts& contexts, const PlayerId& sender);
/// The test for a message that acts on the map: only a client that runs AI may send those.
bool RunsAi(const Contexts& contexts, const PlayerId& sender);

/// Like `ControlledBy`, but an actor's entity does not count as owned by that actor.
bool OwnerIs(const ServerEntity& entity, RukActorId actorId);
bool OwnerIs(const ClientEntity& entity, const Contexts& contexts, RukActorId actorId);

// These ask about the nearest view at or above an object.
bool IsAlive(const SceneObject& transform);
Maybe<RukActorId> GetOwner(const SceneObject& transform);
Team GetTeam(const SceneObject& transform);
/// Where neither side has a player's team, everything of another owner is an enemy.
bool IsEnemy(const SceneObject& transform, Team ourTeam, Maybe<RukActorId> ownerId);
bool IsNotMyObject(const SceneObject& transform, Maybe<RukActorId> originalOwnerId);

} // namespace AiCompanion

} // namespace Qel::Lumo::Shared
