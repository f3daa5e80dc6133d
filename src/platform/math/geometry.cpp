/*
 * Tests planes, boxes and rectangles for hits, containment and overlap, and combines them. Boxes
 * are kept as centre and half size, so they are compared by the distance between centres, but
 * grown by way of their corners. Touching boxes intersect, while touching rectangles do not
 * overlap.
 */
#include "platform/math/geometry.h"

namespace Qel::Platform {

Plane Plane::Through(Vector3 point, Vector3 normal) {
    normal = Normalized(normal);
    return {normal, -Dot(normal, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Dot(ray.direction, normal);
    if (approach == 0) {
        return std::nullopt;
    }
    // From height 2 straight down, this is -2 / -1 = 2; a negative result lies behind the origin.
    const float along = -SignedDistance(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, Vector3::Zero});
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 gap = Abs(center - other.center) - extents - other.extents;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Platform::Max(Min(), Platform::Min(Max(), point));
}

void Bounds::Encapsulate(Vector3 point) {
    Encapsulate(Bounds{point, Vector3::Zero});
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Platform::Min(Min(), other.Min()), Platform::Max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Pose& pose) const {
    // Adding up the absolute parts of each turned half axis covers all corners: half size 1,
    // turned 45 degrees about y, reaches 0.707 + 0.707 = 1.414 along x.
    return {pose.TransformPoint(center), Abs(pose.TransformVector({extents.x, 0, 0})) +
                                             Abs(pose.TransformVector({0, extents.y, 0})) +
                                             Abs(pose.TransformVector({0, 0, extents.z}))};
}

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    return other.Max().x > x && other.x < Max().x && other.Max().y > y && other.y < Max().y;
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = Platform::Max(Min(), other.Min());
    // The upper corner never falls below the lower one, so rectangles that are apart give a size
    // of zero, not a negative one.
    return FromMinMax(min, Platform::Max(min, Platform::Min(Max(), other.Max())));
}

} // namespace Qel::Platform
