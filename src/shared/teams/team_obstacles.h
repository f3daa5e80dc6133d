#pragma once

#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// Marks a team obstacle that its own team shoots through.
class TeamObstacleAllowShoot final : public SceneComponent {};

namespace ProjectileUtils {

/// With both teams' obstacles, which only some casts pass.
LayerMask GetAdditionalObstacleMask(LayerMask mask);

/// Whether a projectile passes through the object. `isAlly` tells if it was fired by the local player's team.
bool IsSkipObject(const SceneObject& object, bool isAlly);

} // namespace ProjectileUtils

} // namespace Qel::Lumo::Shared
