/*
 * Lays out hexagonal grids, finds where a throw meets the ground and measures boxes on the screen.
 * The grid is filled outward from the origin, sorted by distance and cached per thread, so the
 * cache needs no lock and callers get their own copy.
 */
#include "shared/foundation/scene_geometry.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/graphics/camera.h"

namespace Qel::Lumo::Shared {
namespace {

// Flood fill: accepts the point, then tries its six neighbours, 2 away. Radius 2 gives the origin
// and six points around it; the next ring starts at a squared distance of 12, over the limit of
// 4.01.
void FillGrid(Vector3 point, float radius, std::vector<Vector3>& points) {
    constexpr float RimTolerance = 0.01F;
    constexpr float SamePointSqrDistance = 0.1F;
    const auto isSame = [&](Vector3 other) { return DistanceSquared(point, other) < SamePointSqrDistance; };
    // Neighbours lead back to points already found, by routes that round differently, so nearness
    // decides instead of equality. Without this check the recursion would not end.
    if (LengthSquared(point) > radius * radius + RimTolerance || std::ranges::any_of(points, isSame)) {
        return;
    }
    points.push_back(point);
    for (const Vector3 corner : GridUtils::Corners) {
        FillGrid(point + 2 * corner, radius, points);
    }
}

} // namespace

std::vector<Vector3> GridUtils::GetHexagonPoints(float radius) {
    // Every zone that is laid asks for its grid, and a fight's zones come in a few sizes: the fill looks each point up
    // among those found already, so the grids are kept by the exact bits of their radius.
    struct Known {
        std::uint32_t radius;
        std::vector<Vector3> points;
    };
    constexpr std::size_t MostKept = 16;
    thread_local std::vector<Known> known;
    const auto bits = std::bit_cast<std::uint32_t>(radius);
    if (const auto found = std::ranges::find(known, bits, &Known::radius); found != known.end()) {
        return found->points;
    }
    std::vector<Vector3> points;
    FillGrid(Vector3::Zero, radius, points);
    std::ranges::stable_sort(points, {}, LengthSquared<Vector3>);
    // Once 16 radii are kept, a new one is computed at each call and nothing is evicted.
    if (known.size() < MostKept) {
        known.push_back({bits, points});
    }
    return points;
}

Maybe<CastHit> GridUtils::SnapPointToGround(PhysicsWorld& physics, Vector3 from, Vector3 to, float maxHeight,
                                            LayerMask mask) {
    const Vector3 deepest = to + Vector3::Down * (maxHeight * GroundFindMul);
    if (from != to) {
        const Vector3 apex = (from + to) / 2 + Vector3::Up * maxHeight;
        // The arc is approximated by two straight lines through the apex, then a drop below the
        // target. The order matters: the first hit along the flight wins. For a `maxHeight` of 4
        // the drop ends 20 below `to`.
        for (const auto& [start, end] : {std::pair(from, apex), std::pair(apex, to), std::pair(to, deepest)}) {
            if (const auto hit = physics.Linecast(start, end, mask)) {
                return hit;
            }
        }
    }
    // Used when both points coincide or the flight hit nothing. It starts above `to`, so it can
    // also find ground slightly higher than the target.
    return physics.Linecast(to + Vector3::Up * (maxHeight / 2), deepest, mask);
}

Rect RukBoundsUtils::CalcOnScreenBounds(const Camera& camera, const Bounds& bounds) {
    // Starts inside out, so the first corner replaces both limits.
    Vector2 min{Infinity, Infinity};
    Vector2 max = -min;
    for (const float x : {-1.0F, 1.0F}) {
        for (const float y : {-1.0F, 1.0F}) {
            for (const float z : {-1.0F, 1.0F}) {
                const Vector2 corner = camera.WorldToScreen(bounds.center + Scale(bounds.extents, {x, y, z})).XY();
                min = Min(min, corner);
                max = Max(max, corner);
            }
        }
    }
    return Rect::FromMinMax(min, max);
}

} // namespace Qel::Lumo::Shared
