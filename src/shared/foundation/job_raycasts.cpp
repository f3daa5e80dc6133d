/*
 * Extends the caller's hit list with empty hits and lets the physics world fill the new tail;
 * earlier hits keep their places.
 */
#include "shared/foundation/job_raycasts.h"

#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Shared {
namespace {

std::span<CastHit> AppendEmpty(std::vector<CastHit>& hits, std::size_t count) {
    hits.resize(hits.size() + count);
    // Taken after the resize, which may move the storage; the next append can invalidate it.
    return std::span(hits).last(count);
}

} // namespace

void JobRaycasts::Raycast(PhysicsWorld& physics, std::span<const RaycastRequestInfo> requestInfos,
                          int maxHitsPerRequest, std::vector<CastHit>& outHits) {
    // A negative count would turn into a huge size in the cast below.
    Ensure::NonNegative(maxHitsPerRequest, "maxHitsPerRequest");
    // Each request is copied, so clearing the radius leaves the caller's data alone.
    for (CastQuery ray : requestInfos) {
        ray.radius = 0;
        physics.CastAll(ray, AppendEmpty(outHits, static_cast<std::size_t>(maxHitsPerRequest)));
    }
}

void JobRaycasts::Spherecast(PhysicsWorld& physics, std::span<const RaycastRequestInfo> requestInfos,
                             std::vector<CastHit>& outHits) {
    physics.CastBatch(requestInfos, AppendEmpty(outHits, requestInfos.size()));
}

} // namespace Qel::Lumo::Shared
