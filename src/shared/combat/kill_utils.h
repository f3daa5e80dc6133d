#pragma once

#include "ecs_world/fwd.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {

namespace KillUtils {

/// The dead stay as they are.
void Kill(RukActorId killerId, ServerEntity& target);
/// Kills without a killer.
void KillViaSystem(ServerEntity& target);
/// Kills, and has the entity destroyed at once.
void DestroyObject(Maybe<RukActorId> killerId, ServerEntity& entity);

} // namespace KillUtils

} // namespace Qel::Lumo::Shared
