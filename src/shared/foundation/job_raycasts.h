#pragma once

#include <span>
#include <vector>

#include "platform/physics/physics_world.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// Batches of casts. Each request appends a block of fixed size to `outHits`; what it does not fill has no collider.
namespace JobRaycasts {

using RaycastRequestInfo = CastQuery;

/// `maxHitsPerRequest` hits a request, nearest first. The radius is ignored.
void Raycast(PhysicsWorld& physics, std::span<const RaycastRequestInfo> requestInfos, int maxHitsPerRequest,
             std::vector<CastHit>& outHits);

/// The nearest hit of each request.
void Spherecast(PhysicsWorld& physics, std::span<const RaycastRequestInfo> requestInfos, std::vector<CastHit>& outHits);

} // namespace JobRaycasts

} // namespace Qel::Lumo::Shared
