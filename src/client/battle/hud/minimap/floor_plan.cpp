/*
 * Draws a map picture from the scene's own colliders. The first Draw surveys the world, turning
 * the fixed solid colliders into outlines with bounds and paint, sorted by height. Later draws
 * only fill the stored outlines that the painter can show, so a collider that is added or moved
 * after the survey does not change the picture.
 */
#include "client/battle/hud/minimap/floor_plan.h"

#include "platform/assets/asset_fields.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float GroundHeight = 0.3F;

/// Counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    constexpr float Straight = 0.01F;
    std::ranges::sort(points, {}, [](Vector2 point) { return std::pair(point.x, point.y); });
    std::vector<Vector2> hull;
    // The first pass goes from left to right along the bottom of the hull. The second takes the
    // reversed points and comes back along the top.
    for (int half = 0; half < 2; ++half) {
        // Keeps the second pass from popping points that belong to the first half.
        const std::size_t start = hull.size();
        for (const Vector2 point : points) {
            for (; hull.size() >= start + 2; hull.pop_back()) {
                const Vector2 edge = hull.back() - hull[hull.size() - 2];
                const Vector2 next = point - hull.back();
                // The cross product is positive for a left turn. (0,0), (4,0), (4,4) gives 16, so
                // the middle point stays; (0,0), (2,0), (4,0) gives 0, so it goes.
                if (edge.x * next.y - edge.y * next.x > Straight) {
                    break;
                }
            }
            hull.push_back(point);
        }
        // The last point of a half is also the first of the other, so it is dropped here to avoid
        // a duplicate. Points on one line leave at most two, which Survey rejects.
        hull.pop_back();
        std::ranges::reverse(points);
    }
    return hull;
}

// A collider under a PhysicsBody can move, which a picture that is made once could not follow.
bool IsFixedSolid(const Collider& collider) {
    return !collider.IsTrigger() && collider.Object().Layer() == 0 && !collider.Object().FindInParents<PhysicsBody>();
}

} // namespace

void FloorPlan::Describe(Fields& fields) {
    fields("unitsPerMetre", _unitsPerMetre);
    fields("ground", _ground);
    fields("low", _low);
    fields("high", _high);
    fields("highFrom", _highFrom);
}

void FloorPlan::Draw(Painter& painter) {
    if (!_footprints) {
        Survey();
    }
    for (const Footprint& footprint : *_footprints) {
        if (painter.CanShow(footprint.bounds)) {
            painter.Fill(footprint.outline, footprint.paint);
        }
    }
}

void FloorPlan::Survey() {
    _footprints.emplace();
    for (const Collider* collider : Object().World().FindAll<Collider>()) {
        const Bounds bounds = collider->WorldBounds();
        // The floor of a pit stays dark.
        if (!IsFixedSolid(*collider) || bounds.Min().y > _highFrom || bounds.Max().y < -GroundHeight) {
            continue;
        }
        std::vector<Vector3> corners;
        Vector3 slope;
        for (const Shapes::Triangle& face : Shapes::Triangulate(collider->WorldShape())) {
            corners.insert(corners.end(), {face.a, face.b, face.c});
            // For a unit normal this means a tilt of about 8 to 60 degrees. The reversed
            // horizontal part of the normal points uphill, and the last such face decides.
            if (const Vector3 normal = face.Normal(); normal.y > 0.5F && normal.y < 0.99F) {
                slope = {-normal.x, 0, -normal.z};
            }
        }
        Footprint footprint = Trace(corners);
        // A surface seen edge-on has no area from above.
        if (footprint.outline.size() < 3) {
            continue;
        }
        footprint.top = bounds.Max().y;
        footprint.paint = {ColorAt(footprint.top)};
        if (slope != Vector3::Zero) {
            // Reaches from the centre to the edge of the bounds along the slope. Extents of (3, 1,
            // 2) and a slope along +x give (3, 0, 0), so the gradient runs from 3 metres before
            // the centre to 3 metres past it.
            const Vector3 rise = Normalized(slope) * Dot(Abs(Normalized(slope)), bounds.extents);
            footprint.paint = {ColorAt(bounds.Min().y), ColorAt(footprint.top), Project(bounds.center - rise),
                               Project(bounds.center + rise)};
        }
        _footprints->push_back(std::move(footprint));
    }
    // Draw paints in this order, so higher footprints cover lower ones.
    std::ranges::stable_sort(*_footprints, {}, &Footprint::top);
}

FloorPlan::Footprint FloorPlan::Trace(const std::vector<Vector3>& corners) const {
    std::vector<Vector2> points;
    Vector2 min{Infinity, Infinity};
    Vector2 max = -min;
    for (const Vector3 corner : corners) {
        const Vector2 point = points.emplace_back(Project(corner));
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    return {.outline = ConvexHull(std::move(points)), .bounds = Rect::FromMinMax(min, max), .paint = {}};
}

Color FloorPlan::ColorAt(float height) const {
    return height <= GroundHeight ? _ground : Lerp(_low, _high, height / _highFrom);
}

} // namespace Qel::Lumo::Client
