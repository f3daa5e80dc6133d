#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/math/geometry.h"

/// Exact tests between shapes in world space. Boxes keep their sharp edges at any size, which the controller relies on.
namespace Qel::Platform::Shapes {

/// All points within `radius` of a segment: a sphere when the ends coincide, a point when the radius is 0 too.
struct Capsule {
    Vector3 start;
    Vector3 end;
    float radius = 0;

    Capsule Moved(Vector3 offset) const { return {start + offset, end + offset, radius}; }
};

struct Box {
    Vector3 center;
    Quaternion rotation;
    Vector3 extents;
};

/// Its front is the side from which the corners run clockwise.
struct Triangle {
    Vector3 a;
    Vector3 b;
    Vector3 c;

    Vector3 Normal() const { return Normalized(Cross(Normalized(b - a), Normalized(c - a))); }
};

/// A surface; a convex one has an inside too.
struct Mesh {
    std::vector<Triangle> triangles;
    bool convex = false;
};

using Shape = std::variant<Capsule, Box, Mesh>;

/// Shapes further apart than this along some axis, in metres, do not overlap, however their tests round: those
/// allow a gap a hundred times smaller.
inline constexpr float SureGap = 0.01F;

/// Where a shape is touched, or is nearest.
struct Contact {
    Vector3 point;      ///< On the shape.
    Vector3 normal;     ///< Out of the shape; zero when the other is too deep inside to tell.
    float distance = 0; ///< Travelled, for a sweep. For `Nearest` the gap, which is negative in an overlap.
};

Bounds BoundsOf(const Shape& shape);

/// The same of a capsule, with no shape made around it: the moves ask it at every step.
inline Bounds BoundsOf(const Capsule& capsule) {
    return {(capsule.start + capsule.end) / 2, Abs(capsule.end - capsule.start) / 2 + Vector3::One * capsule.radius};
}

/// The same kind of shape with the same bits, which every test answers alike for.
bool Identical(const Shape& a, const Shape& b);
Contact Nearest(const Shape& shape, const Capsule& probe);
bool Overlap(const Shape& a, const Shape& b);

/// Misses a shape that it starts in.
std::optional<Contact> Raycast(const Shape& shape, const Ray& ray, float length);

/// Moves `probe`, which must have a radius, along a unit direction. One that touches from the start hits at once
/// if it moves further in, and misses if it does not.
std::optional<Contact> Sweep(const Shape& shape, const Capsule& probe, Vector3 direction, float length);

/// What `SweepFromOutside` found.
struct SweptFromOutside {
    bool startsInside = false; ///< Then it found no contact.
    std::optional<Contact> contact;
};

/// Whether `probe` starts inside the shape (`Nearest` is below 0), and if not, where its sweep meets it, as `Sweep`.
/// The radius of the probe may be 0.
SweptFromOutside SweepFromOutside(const Shape& shape, const Capsule& probe, Vector3 direction, float length);

/// The surface as triangles; a capsule's is that of the box around it.
std::vector<Triangle> Triangulate(const Shape& shape);

} // namespace Qel::Platform::Shapes
