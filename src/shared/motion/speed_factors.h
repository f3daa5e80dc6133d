#pragma once

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/motion/move_behaviour.h"

namespace Qel::Lumo::Shared {

/// Slows and boosts. Each is a replicated entity of its own, so that its source can take it back.
namespace PhysicsMoveSpeedFactorComponentHelper {

ServerEntity& AddSpeedFactor(ServerContext& server, RukEntityId targetId, RukEntityId sourceId, float factor);
void RemoveSpeedFactor(ServerContext& server, RukEntityId targetId, RukEntityId sourceId);

} // namespace PhysicsMoveSpeedFactorComponentHelper

namespace PhysicsUtils {

/// The strongest boost times the strongest slow; several of one kind do not add up.
float GetSpeedFactor(const ServerContext& server, RukEntityId entityId, PhysicsImmunityKind immunity);

} // namespace PhysicsUtils

} // namespace Qel::Lumo::Shared
