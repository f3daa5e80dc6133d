#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"
#include "shared/targeting/hit_scan_handle.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class HitScansService;

namespace CharacterUtils {

/// Whether the local player owns the entity. A bot that this client runs does not count.
bool IsLocalCharacter(const Contexts& contexts, const ClientEntity& character);
bool IsLocalCharacter(const Contexts& contexts, RukActorId actorId);

/// The local player's robot on the field; none, or null, between two robots.
Maybe<RukEntityId> GetLocalPlayerCharacterEntityIdentity(const Contexts& contexts);
ClientEntity* GetLocalPlayerClientEntity(const Contexts& contexts);

/// Looks for another robot just ahead of a moving one; none for a robot that does not move sideways, nor where no
/// collider but those of `ownObject` lies near the way.
Maybe<HitScanHandle> RequestScanCharacters(const ClientEntity& entity, HitScansService& hitScans,
                                           const SceneObject& ownObject);
/// Takes away the horizontal velocity if that scan found one, and releases it. Does nothing before it is dispatched.
void TryStopCharacterOnOther(ClientEntity& entity, const HitScanHandle& scan, const SceneObject& ownObject);

} // namespace CharacterUtils

} // namespace Qel::Lumo::Shared
