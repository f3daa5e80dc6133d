#pragma once

#include "ecs_world/fwd.h"
#include "platform/physics/physics_world.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

namespace GroundCheckUtils {

/// The point of the map's geometry nearest to `origin` that a sphere touches on its way; with radius 0, a ray.
/// What the sphere starts in does not count.
Maybe<CastHit> FindGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction, float raycastRadius,
                          float raycastDist);

/// Whether `FindGround` finds any.
bool HasGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction, float raycastRadius, float raycastDist);

/// Lets the push of a ledge act on the entity's velocity for one step.
void UpdateEdgeFall(ClientEntity& entity, float deltaTime);

} // namespace GroundCheckUtils

} // namespace Qel::Lumo::Shared
