#pragma once

#include <optional>

#include "platform/math/pose.h"

namespace Qel::Platform {

/// A half line. Its direction is a unit vector, or zero.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(Vector3 from, Vector3 along) : origin(from), direction(Normalized(along)) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// The points `p` with `Dot(normal, p) + distance == 0`.
struct Plane {
    Vector3 normal = Vector3::Up;
    float distance = 0;

    static Plane Through(Vector3 point, Vector3 normal);

    /// Positive on the side that the normal points to.
    float SignedDistance(Vector3 point) const { return Dot(normal, point) + distance; }
    Vector3 ClosestPoint(Vector3 point) const { return point - normal * SignedDistance(point); }

    /// How far along the ray the plane lies, if it lies ahead.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents; ///< Half the size.

    static Bounds FromSize(Vector3 center, Vector3 size) { return {center, size / 2}; }
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, (max - min) / 2}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2; }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);

    /// The smallest axis-aligned box around this one once it is placed at `pose`.
    Bounds Transformed(const Pose& pose) const;

    bool operator==(const Bounds&) const = default;
};

/// An axis-aligned rectangle, given by its lowest corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return Min() + Size() / 2; }

    /// The lower edges are inside, the upper ones are not.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;

    /// The shared area; of no size when there is none.
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// [x, y, width, height].
void DescribeValue(Fields& fields, Rect& rect);
constexpr bool FieldCopiedAsBytes(const Rect*) {
    return true;
}

} // namespace Qel::Platform
