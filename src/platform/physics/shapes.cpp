#include "platform/physics/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Qel::Platform::Shapes {
namespace {

/// A gap this small, in metres, counts as touching.
constexpr float TouchGap = 1e-4F;

/// A motion that closes less of the gap than this for each metre runs along the surface.
constexpr float GrazingApproach = 5e-4F;

Vector3 ClosestOnCore(const Capsule& capsule, Vector3 point) {
    return ClosestPointOnSegment(capsule.start, capsule.end, point);
}

/// A box about the origin, along the axes.
Vector3 ClosestOnCore(const Bounds& box, Vector3 point) {
    return Max(-box.extents, Min(box.extents, point));
}

bool Covers(const Triangle& triangle, Vector3 normal, Vector3 point) {
    const auto inside = [&](Vector3 from, Vector3 to) { return Dot(Cross(to - from, point - from), normal) >= 0; };
    return inside(triangle.a, triangle.b) && inside(triangle.b, triangle.c) && inside(triangle.c, triangle.a);
}

Vector3 ClosestOnCore(const Triangle& triangle, Vector3 point) {
    const Vector3 normal = Cross(triangle.b - triangle.a, triangle.c - triangle.a);
    if (LengthSquared(normal) > 0 && Covers(triangle, normal, point)) {
        return point - Project(point - triangle.a, normal);
    }
    return std::ranges::min({ClosestPointOnSegment(triangle.a, triangle.b, point),
                             ClosestPointOnSegment(triangle.b, triangle.c, point),
                             ClosestPointOnSegment(triangle.c, triangle.a, point)},
                            {}, [point](Vector3 candidate) { return DistanceSquared(candidate, point); });
}

/// A point of a probe's segment and the point of a core nearest to it.
struct PointPair {
    Vector3 onProbe;
    Vector3 onCore;
};

/// The distance to a convex core is convex along the probe's segment, so its slope changes sign at most once. Each
/// point tried comes with the core's point nearest to it, which the one found keeps.
template <class Core>
PointPair ClosestOnProbe(const Core& core, const Capsule& probe) {
    const Vector3 axis = probe.end - probe.start;
    const auto pairAt = [&](Vector3 point) { return PointPair{point, ClosestOnCore(core, point)}; };
    const auto recedes = [&](const PointPair& pair) { return Dot(pair.onProbe - pair.onCore, axis) >= 0; };
    PointPair low = pairAt(probe.start);
    if (Identical(probe.start, probe.end) || recedes(low)) {
        return low;
    }
    PointPair high = pairAt(probe.end);
    if (!recedes(high)) {
        return high;
    }
    constexpr int Halvings = 20;
    for (int i = 0; i < Halvings; ++i) {
        const PointPair middle = pairAt((low.onProbe + high.onProbe) / 2);
        (recedes(middle) ? high : low) = middle;
    }
    return high;
}

template <class Core>
Contact NearestToCore(const Core& core, float coreRadius, const Capsule& probe) {
    const auto [onProbe, onCore] = ClosestOnProbe(core, probe);
    const float distance = Distance(onProbe, onCore);
    const Vector3 normal = distance > TouchGap ? (onProbe - onCore) / distance : Vector3::Zero;
    return {onCore + normal * coreRadius, normal, distance - coreRadius - probe.radius};
}

/// Each step goes as far as the plane through the nearest point, which a convex shape lies wholly behind. `start` is
/// where the probe is nearest before it moves, if that is known.
template <class Core>
std::optional<Contact> SweepToCore(const Core& core, float coreRadius, const Capsule& probe, Vector3 direction,
                                   float length, const Contact* start = nullptr) {
    constexpr int MostSteps = 24;
    float travelled = 0;
    for (int step = 1;; ++step) {
        const Contact nearest = step == 1 && start != nullptr
                                    ? *start
                                    : NearestToCore(core, coreRadius, probe.Moved(direction * travelled));
        const float approach = -Dot(direction, nearest.normal);
        if (approach <= GrazingApproach) {
            return std::nullopt;
        }
        if (nearest.distance <= TouchGap || step == MostSteps) {
            return Contact{nearest.point, nearest.normal, travelled};
        }
        travelled += nearest.distance / approach;
        if (travelled > length) {
            return std::nullopt;
        }
    }
}

Vector3 ToLocal(const Box& box, Vector3 point) {
    return Inverse(box.rotation) * (point - box.center);
}

Capsule ToLocal(const Box& box, const Capsule& probe) {
    return {ToLocal(box, probe.start), ToLocal(box, probe.end), probe.radius};
}

Contact ToWorld(const Box& box, const Contact& local) {
    return {box.center + box.rotation * local.point, box.rotation * local.normal, local.distance};
}

Bounds BoundsOfPart(const Capsule& capsule) {
    return BoundsOf(capsule);
}

Bounds BoundsOfPart(const Triangle& triangle) {
    return Bounds::FromMinMax(Min(triangle.a, Min(triangle.b, triangle.c)),
                              Max(triangle.a, Max(triangle.b, triangle.c)));
}

bool Encloses(const Mesh& mesh, Vector3 point) {
    return mesh.convex && std::ranges::all_of(mesh.triangles, [point](const Triangle& triangle) {
               return Dot(point - triangle.a, Cross(triangle.b - triangle.a, triangle.c - triangle.a)) <= 0;
           });
}

/// How far apart two boxes are. No point of one comes nearer to the other.
float GapBetween(const Bounds& a, const Bounds& b) {
    return Length(Max(Abs(a.center - b.center) - a.extents - b.extents, Vector3::Zero));
}

Contact NearestToMesh(const Mesh& mesh, const Capsule& probe) {
    if (Encloses(mesh, probe.start)) {
        return {probe.start, Vector3::Zero, -probe.radius};
    }
    // A triangle whose box is further from the probe's segment than the nearest one found cannot take its place. The
    // margin covers the rounding of the points that the distances are measured between.
    constexpr float Margin = 1e-3F;
    const Bounds segment = BoundsOfPart(Capsule{probe.start, probe.end, 0});
    Contact best{probe.start, Vector3::Zero, Infinity};
    for (const Triangle& triangle : mesh.triangles) {
        if (GapBetween(segment, BoundsOfPart(triangle)) - probe.radius > best.distance + Margin) {
            continue;
        }
        const Contact contact = NearestToCore(triangle, 0, probe);
        if (contact.distance < best.distance) {
            best = contact;
        }
    }
    return best;
}

std::optional<Contact> RaycastBox(const Box& box, const Ray& ray, float length) {
    const Vector3 origin = Inverse(box.rotation) * (ray.origin - box.center);
    const Vector3 direction = Inverse(box.rotation) * ray.direction;
    float entry = -Infinity;
    float exit = length;
    Vector3 normal;
    for (const auto axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
        if (direction.*axis == 0) {
            if (std::abs(origin.*axis) > box.extents.*axis) {
                return std::nullopt;
            }
            continue;
        }
        const float side = Sign(direction.*axis);
        const float near = (-side * box.extents.*axis - origin.*axis) / direction.*axis;
        exit = std::min(exit, (side * box.extents.*axis - origin.*axis) / direction.*axis);
        if (near > entry) {
            entry = near;
            normal = Vector3::Zero;
            normal.*axis = -side;
        }
    }
    if (entry < 0 || entry > exit) {
        return std::nullopt;
    }
    return Contact{ray.PointAt(entry), box.rotation * normal, entry};
}

std::optional<Contact> RaycastTriangle(const Triangle& triangle, const Ray& ray, float length) {
    const Vector3 front = Cross(triangle.b - triangle.a, triangle.c - triangle.a);
    const float approach = -Dot(ray.direction, front);
    if (approach <= 0) {
        return std::nullopt;
    }
    const float distance = Dot(ray.origin - triangle.a, front) / approach;
    if (distance < 0 || distance > length) {
        return std::nullopt;
    }
    // With a tolerance, or rays would slip through the seam of two triangles.
    constexpr float SeamWidth = 1e-3F;
    const Vector3 point = ray.PointAt(distance);
    // A point this far outside the triangle's box is further than the seam from the triangle, however the nearest
    // point rounds.
    constexpr float FarOutside = 10 * SeamWidth;
    const auto outside = [&](float Vector3::* axis) {
        return point.*axis < std::min({triangle.a.*axis, triangle.b.*axis, triangle.c.*axis}) - FarOutside ||
               point.*axis > std::max({triangle.a.*axis, triangle.b.*axis, triangle.c.*axis}) + FarOutside;
    };
    if (outside(&Vector3::x) || outside(&Vector3::y) || outside(&Vector3::z) ||
        Distance(point, ClosestOnCore(triangle, point)) > SeamWidth) {
        return std::nullopt;
    }
    return Contact{point, triangle.Normal(), distance};
}

/// `cast` takes a triangle and the length that is still worth trying.
template <class Cast>
std::optional<Contact> FirstHit(const Mesh& mesh, float length, Cast cast) {
    std::optional<Contact> first;
    for (const Triangle& triangle : mesh.triangles) {
        if (const std::optional<Contact> hit = cast(triangle, length)) {
            first = hit;
            length = hit->distance;
        }
    }
    return first;
}

/// Two for each face.
using BoxTriangles = std::array<Triangle, 12>;

/// The first has all three steps along the axes negative; bits 0, 1 and 2 turn those along x, y and z positive.
using BoxCorners = std::array<Vector3, 8>;

BoxCorners CornersOf(const Box& box) {
    const Pose pose{box.center, box.rotation, box.extents};
    BoxCorners corners;
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<std::size_t>(i)] = pose.TransformPoint(
            {(i & 1) != 0 ? 1.0F : -1.0F, (i & 2) != 0 ? 1.0F : -1.0F, (i & 4) != 0 ? 1.0F : -1.0F});
    }
    return corners;
}

/// The corners of each of a box's triangles, as places in its `BoxCorners`.
using BoxTriangleCorners = std::array<std::array<std::size_t, 3>, 12>;

constexpr BoxTriangleCorners TriangleCornersOfBox() {
    using Steps = std::array<int, 3>;
    const auto plus = [](Steps a, Steps b, int sign) {
        return Steps{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
    };
    const auto cross = [](Steps a, Steps b) {
        return Steps{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    constexpr std::array<Steps, 3> Axes{Steps{1, 0, 0}, Steps{0, 1, 0}, Steps{0, 0, 1}};
    // Every face that has a corner names it by the same unit steps along the axes, so each is placed once.
    const auto slot = [](Steps steps) {
        return std::size_t{(steps[0] > 0 ? 1U : 0U) + (steps[1] > 0 ? 2U : 0U) + (steps[2] > 0 ? 4U : 0U)};
    };
    BoxTriangleCorners triangles{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < Axes.size(); ++i) {
        for (const int side : {1, -1}) {
            const Steps out = plus(Steps{}, Axes[i], side);
            const Steps u = Axes[(i + 1) % Axes.size()];
            const Steps v = cross(out, u);
            const auto corner = [&](Steps offset) { return slot(plus(out, offset, 1)); };
            const Steps minusU = plus(Steps{}, u, -1);
            triangles[next++] = {corner(plus(minusU, v, -1)), corner(plus(u, v, -1)), corner(plus(u, v, 1))};
            triangles[next++] = {corner(plus(minusU, v, -1)), corner(plus(u, v, 1)), corner(plus(v, u, -1))};
        }
    }
    return triangles;
}

constexpr BoxTriangleCorners BoxTriangleCornerSlots = TriangleCornersOfBox();

BoxTriangles TriangulateBox(const BoxCorners& corners) {
    BoxTriangles triangles;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto& [a, b, c] = BoxTriangleCornerSlots[i];
        triangles[i] = {corners[a], corners[b], corners[c]};
    }
    return triangles;
}

BoxTriangles TriangulateBox(const Box& box) {
    return TriangulateBox(CornersOf(box));
}

std::vector<Triangle> ToVector(const BoxTriangles& triangles) {
    return {triangles.begin(), triangles.end()};
}

/// Whether the bounds of the segment from `from` to `to` lie further than twice `TouchGap` from the box about the
/// origin with these extents, along one of its axes. Every point of the segment that `NearestToCore` tries lies within
/// those bounds (a midpoint of two numbers never rounds past them), and its distance from the box is at least that
/// along the axis, however it rounds: so it finds the segment further than `TouchGap` from the box too.
bool FarAlongAnAxis(Vector3 from, Vector3 to, Vector3 extents) {
    constexpr float Far = 2 * TouchGap;
    const Vector3 low = Min(from, to);
    const Vector3 high = Max(from, to);
    return low.x - extents.x > Far || -extents.x - high.x > Far || low.y - extents.y > Far ||
           -extents.y - high.y > Far || low.z - extents.z > Far || -extents.z - high.z > Far;
}

/// Whether the segment between two points in the box's own frame comes within `TouchGap` of it, as `Nearest` tells.
bool EdgeTouchesBox(Vector3 from, Vector3 to, Vector3 extents) {
    return !FarAlongAnAxis(from, to, extents) &&
           NearestToCore(Bounds{Vector3::Zero, extents}, 0, Capsule{from, to}).distance <= TouchGap;
}

template <class Triangles>
bool AnyEdgeTouches(const Triangles& triangles, const Shape& other) {
    const auto* box = std::get_if<Box>(&other);
    const auto touches = [&](Vector3 from, Vector3 to) {
        return box != nullptr ? EdgeTouchesBox(ToLocal(*box, from), ToLocal(*box, to), box->extents)
                              : Nearest(other, {from, to}).distance <= TouchGap;
    };
    return std::ranges::any_of(triangles, [&](const Triangle& triangle) {
        return touches(triangle.a, triangle.b) || touches(triangle.b, triangle.c) || touches(triangle.c, triangle.a);
    });
}

bool AnyEdgeTouches(const Shape& edged, const Shape& other) {
    if (const auto* box = std::get_if<Box>(&edged)) {
        return AnyEdgeTouches(TriangulateBox(*box), other);
    }
    return AnyEdgeTouches(std::get<Mesh>(edged).triangles, other);
}

float Volume(const Box& box) {
    return box.extents.x * box.extents.y * box.extents.z;
}

/// What the axes of two boxes tell of them at a glance.
enum class Separation {
    Parted,     ///< An axis parts them by more than any edge could touch across, with rounding.
    Deep,       ///< Every axis finds them overlapping by more than rounding, or an axis left out, could undo.
    Borderline, ///< Neither: `Parted`, then the corners and edges decide.
};

/// The test of the axes as `Parted` makes it, but with the turn of one box into the other as numbers, so that an
/// axis costs a few products. It answers only where its rounding cannot matter.
Separation SeparateQuickly(const Box& a, const Box& b) {
    // Far more than the two ways of computing a gap differ by, in a world of a few hundred metres.
    constexpr float Slack = 1e-3F;
    // `Parted` leaves out the axes square to edges that nearly line up, below a length of 1e-3 before they are made
    // unit. Those below `LeastCross` are left out here too, and only those above `SureCross`, whose gaps the division
    // barely rounds, may part two boxes.
    constexpr float LeastCross = 0.9e-3F;
    constexpr float SureCross = 1e-2F;
    const std::array<Vector3, 3> axesA{a.rotation * Vector3::Right, a.rotation * Vector3::Up,
                                       a.rotation * Vector3::Forward};
    const std::array<Vector3, 3> axesB{b.rotation * Vector3::Right, b.rotation * Vector3::Up,
                                       b.rotation * Vector3::Forward};
    const std::array<float, 3> extentsA{a.extents.x, a.extents.y, a.extents.z};
    const std::array<float, 3> extentsB{b.extents.x, b.extents.y, b.extents.z};
    std::array<std::array<float, 3>, 3> turn{};     // Of b's axes in a's.
    std::array<std::array<float, 3>, 3> absolute{}; // The same without signs.
    std::array<float, 3> offset{};                  // Of b's centre from a's, along a's axes.
    const Vector3 between = b.center - a.center;
    for (std::size_t i = 0; i < 3; ++i) {
        offset[i] = Dot(between, axesA[i]);
        for (std::size_t j = 0; j < 3; ++j) {
            turn[i][j] = Dot(axesA[i], axesB[j]);
            absolute[i][j] = std::abs(turn[i][j]);
        }
    }
    // Deep enough that the axes square to edges that nearly line up, which no one tests, cannot part them either.
    const float sizes = extentsA[0] + extentsA[1] + extentsA[2] + extentsB[0] + extentsB[1] + extentsB[2];
    const float deep = -(SureGap + Slack + 2 * 1e-3F * sizes);
    bool allDeep = true;
    bool parted = false;
    const auto judge = [&](float gap, bool counts) {
        allDeep = allDeep && gap < deep;
        parted = parted || (counts && gap > TouchGap + Slack);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        judge(std::abs(offset[i]) - extentsA[i] -
                  (extentsB[0] * absolute[i][0] + extentsB[1] * absolute[i][1] + extentsB[2] * absolute[i][2]),
              true);
    }
    for (std::size_t j = 0; j < 3; ++j) {
        const float along = offset[0] * turn[0][j] + offset[1] * turn[1][j] + offset[2] * turn[2][j];
        judge(std::abs(along) - extentsB[j] -
                  (extentsA[0] * absolute[0][j] + extentsA[1] * absolute[1][j] + extentsA[2] * absolute[2][j]),
              true);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t i1 = (i + 1) % 3;
        const std::size_t i2 = (i + 2) % 3;
        for (std::size_t j = 0; j < 3; ++j) {
            const std::size_t j1 = (j + 1) % 3;
            const std::size_t j2 = (j + 2) % 3;
            const float length = std::sqrt(std::max(0.0F, 1 - turn[i][j] * turn[i][j]));
            if (length <= LeastCross) {
                continue;
            }
            const float along = std::abs(offset[i2] * turn[i1][j] - offset[i1] * turn[i2][j]);
            const float reach = extentsA[i1] * absolute[i2][j] + extentsA[i2] * absolute[i1][j] +
                                extentsB[j1] * absolute[i][j2] + extentsB[j2] * absolute[i][j1];
            judge((along - reach) / length, length > SureCross);
        }
    }
    if (parted) {
        return Separation::Parted;
    }
    return allDeep ? Separation::Deep : Separation::Borderline;
}

/// Whether an axis of either box, or one square to an edge of each, parts them by more than `SureGap`.
bool Parted(const Box& a, const Box& b) {
    const std::array<Vector3, 3> axesA{a.rotation * Vector3::Right, a.rotation * Vector3::Up,
                                       a.rotation * Vector3::Forward};
    const std::array<Vector3, 3> axesB{b.rotation * Vector3::Right, b.rotation * Vector3::Up,
                                       b.rotation * Vector3::Forward};
    const Vector3 between = b.center - a.center;
    const auto reach = [](const std::array<Vector3, 3>& axes, Vector3 extents, Vector3 axis) {
        return extents.x * std::abs(Dot(axes[0], axis)) + extents.y * std::abs(Dot(axes[1], axis)) +
               extents.z * std::abs(Dot(axes[2], axis));
    };
    const auto parts = [&](Vector3 axis) {
        return std::abs(Dot(between, axis)) - reach(axesA, a.extents, axis) - reach(axesB, b.extents, axis) > SureGap;
    };
    // Edges that nearly line up give no axis of their own; the faces' axes cover them.
    constexpr float LeastCross = 1e-3F;
    for (const Vector3 axisA : axesA) {
        if (parts(axisA)) {
            return true;
        }
        for (const Vector3 axisB : axesB) {
            const Vector3 square = Cross(axisA, axisB);
            if (const float length = Length(square); length > LeastCross && parts(square / length)) {
                return true;
            }
        }
    }
    return std::ranges::any_of(axesB, parts);
}

/// The corners of another box in the frame of `box`, as `Nearest` places them.
BoxCorners CornersIn(const BoxCorners& corners, const Box& box) {
    BoxCorners local;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        local[i] = ToLocal(box, corners[i]);
    }
    return local;
}

/// Whether one of the corners of another box, in the frame of a box of these extents, lies in it: then the edges of
/// the other box that begin there touch it, since every corner begins an edge of some triangle.
bool AnyCornerInside(const BoxCorners& local, Vector3 extents) {
    const Bounds core{Vector3::Zero, extents};
    return std::ranges::any_of(local, [&](Vector3 corner) { return Identical(ClosestOnCore(core, corner), corner); });
}

/// Whether the corners of another box, in the frame of a box of these extents, all lie beyond one of its faces by more
/// than `FarAlongAnAxis` asks: then so do the bounds of each of its edges, and no corner lies inside.
bool AllBeyondAFace(const BoxCorners& local, Vector3 extents) {
    constexpr float Far = 2 * TouchGap;
    const auto beyond = [&](float Vector3::* axis) {
        const float reach = extents.*axis;
        return std::ranges::all_of(local, [&](Vector3 corner) { return corner.*axis - reach > Far; }) ||
               std::ranges::all_of(local, [&](Vector3 corner) { return -reach - corner.*axis > Far; });
    };
    return beyond(&Vector3::x) || beyond(&Vector3::y) || beyond(&Vector3::z);
}

/// Whether an edge of the triangles of another box, whose corners are given in the frame of a box of these extents,
/// touches it, as `AnyEdgeTouches` tells with the same corners in the world. The corners are placed once, not for
/// each edge, and most edges of a box lying beside the other are answered by their bounds alone.
bool AnyBoxEdgeTouches(const BoxCorners& local, Vector3 extents) {
    return std::ranges::any_of(BoxTriangleCornerSlots, [&](const std::array<std::size_t, 3>& corners) {
        const auto& [a, b, c] = corners;
        return EdgeTouchesBox(local[a], local[b], extents) || EdgeTouchesBox(local[b], local[c], extents) ||
               EdgeTouchesBox(local[c], local[a], extents);
    });
}

/// Whether the centre of `inner` lies inside `outer` by more than rounding could undo. Then the boxes share a point,
/// and an edge of one of them reaches into the other or a corner of the smaller lies in the larger.
bool CenterWellInside(const Box& inner, const Box& outer) {
    const Vector3 local = Abs(Inverse(outer.rotation) * (inner.center - outer.center));
    return local.x < outer.extents.x - SureGap && local.y < outer.extents.y - SureGap &&
           local.z < outer.extents.z - SureGap;
}

/// Whether the point of `a` nearest the centre of `b`, drawn in from a's faces by `SureGap`, lies well inside `b`
/// too. Then the boxes share a point, as where a centre lies well inside the other. A robot's box that reaches over a
/// tile's side shares the point of the tile nearest its centre.
bool NearestPointWellInside(const Box& a, const Box& b) {
    const Vector3 core = a.extents - Vector3::One * SureGap;
    if (!(core.x > 0 && core.y > 0 && core.z > 0)) {
        return false;
    }
    const Vector3 local = Inverse(a.rotation) * (b.center - a.center);
    const Vector3 nearest{Clamp(local.x, -core.x, core.x), Clamp(local.y, -core.y, core.y),
                          Clamp(local.z, -core.z, core.z)};
    const Vector3 inB = Abs(Inverse(b.rotation) * (a.center + a.rotation * nearest - b.center));
    return inB.x < b.extents.x - SureGap && inB.y < b.extents.y - SureGap && inB.z < b.extents.z - SureGap;
}

/// The edges of the smaller box are tried first: a small box is often wholly inside a large one, whose edges all
/// miss it.
bool BoxesOverlap(const Box& small, const Box& large) {
    // A robot standing in a zone overlaps its tiles deeply, and most else near a tile lies well apart from it. Most
    // often the centre of one lies well inside the other, which answers for a tenth of the axes' cost.
    if (CenterWellInside(small, large) || CenterWellInside(large, small) || NearestPointWellInside(small, large) ||
        NearestPointWellInside(large, small)) {
        return true;
    }
    if (const Separation separation = SeparateQuickly(small, large); separation != Separation::Borderline) {
        return separation == Separation::Deep;
    }
    const BoxCorners smallInLarge = CornersIn(CornersOf(small), large);
    const BoxCorners largeInSmall = CornersIn(CornersOf(large), small);
    // As a robot's box that hovers a millimetre over a tile: no test of a corner or an edge would find them touching.
    if ((AllBeyondAFace(smallInLarge, large.extents) && AllBeyondAFace(largeInSmall, small.extents)) ||
        Parted(small, large)) {
        return false;
    }
    if (AnyCornerInside(smallInLarge, large.extents) || AnyCornerInside(largeInSmall, small.extents)) {
        return true;
    }
    return AnyBoxEdgeTouches(smallInLarge, large.extents) || AnyBoxEdgeTouches(largeInSmall, small.extents);
}

/// As the edges of both would tell, but only of the triangles of a surface that come near the box: an edge of one
/// that lies further than `SureGap` from the other's box touches neither. A tile of a zone lies beside a few of a
/// rock's or a relay's many. A box wholly inside a closed surface is told by its corners, as its edges' starts are.
bool BoxMeetsSurface(const Box& box, const Mesh& surface) {
    const BoxCorners corners = CornersOf(box);
    if (std::ranges::any_of(corners, [&](Vector3 corner) { return Encloses(surface, corner); })) {
        return true;
    }
    const Bounds around = Bounds{Vector3::Zero, box.extents}.Transformed({box.center, box.rotation});
    thread_local Shape near = Mesh{};
    std::vector<Triangle>& nearTriangles = std::get<Mesh>(near).triangles;
    nearTriangles.clear();
    for (const Triangle& triangle : surface.triangles) {
        if (GapBetween(around, BoundsOfPart(triangle)) <= SureGap) {
            nearTriangles.push_back(triangle);
        }
    }
    return !nearTriangles.empty() &&
           (AnyEdgeTouches(TriangulateBox(corners), near) || AnyEdgeTouches(nearTriangles, Shape(box)));
}

/// The bounds of a box, to the bits of `Bounds::Transformed` turning each of its half sizes by its rotation, but with
/// the products by the other axes' zeros left out. Those change no number but a zero's sign, which an extent of zero
/// keeps, so such an extent, like numbers that are not finite, is worked out the whole way.
Bounds BoundsOfBox(const Box& box) {
    const Bounds local{Vector3::Zero, box.extents};
    const Pose pose{box.center, box.rotation};
    const Quaternion& q = box.rotation;
    const Vector3 e = box.extents;
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && std::isfinite(e.x) &&
          std::isfinite(e.y) && std::isfinite(e.z))) {
        return local.Transformed(pose);
    }
    // The rotation of (e.x, 0, 0), (0, e.y, 0) and (0, 0, e.z) as `Quaternion::operator*` turns a vector: twice the
    // cross product of the axis with it, then the vector plus that by w plus the cross product of the axis with that.
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    const float xy = (z * e.x) * 2;
    const float xz = (-(y * e.x)) * 2;
    const Vector3 alongX{e.x + (y * xz - z * xy), xy * w - x * xz, xz * w + x * xy};
    const float yx = (-(z * e.y)) * 2;
    const float yz = (x * e.y) * 2;
    const Vector3 alongY{yx * w + y * yz, e.y + (z * yx - x * yz), yz * w - y * yx};
    const float zx = (y * e.z) * 2;
    const float zy = (-(x * e.z)) * 2;
    const Vector3 alongZ{zx * w - z * zy, zy * w + z * zx, e.z + (x * zy - y * zx)};
    const Vector3 extents = Abs(alongX) + Abs(alongY) + Abs(alongZ);
    if (extents.x == 0 || extents.y == 0 || extents.z == 0) {
        return local.Transformed(pose);
    }
    // The centre is moved by a zero of some sign, which leaves a finite centre with no zero as it was.
    const auto plain = [](float value) { return std::isfinite(value) && value != 0; };
    const Vector3 center = box.center;
    const bool moved = !(plain(center.x) && plain(center.y) && plain(center.z));
    return {moved ? pose.TransformPoint(Vector3::Zero) : center, extents};
}

} // namespace

Bounds BoundsOf(const Shape& shape) {
    if (const auto* box = std::get_if<Box>(&shape)) {
        return BoundsOfBox(*box);
    }
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        return BoundsOfPart(*capsule);
    }
    const std::vector<Triangle>& triangles = std::get<Mesh>(shape).triangles;
    Bounds bounds = triangles.empty() ? Bounds{} : BoundsOfPart(triangles.front());
    for (const Triangle& triangle : triangles) {
        bounds.Encapsulate(BoundsOfPart(triangle));
    }
    return bounds;
}

bool Identical(const Shape& a, const Shape& b) {
    if (a.index() != b.index()) {
        return false;
    }
    const auto sameBits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    if (const auto* box = std::get_if<Box>(&a)) {
        return sameBits(*box, std::get<Box>(b));
    }
    if (const auto* capsule = std::get_if<Capsule>(&a)) {
        return sameBits(*capsule, std::get<Capsule>(b));
    }
    const Mesh& mesh = std::get<Mesh>(a);
    const Mesh& other = std::get<Mesh>(b);
    return mesh.convex == other.convex && mesh.triangles.size() == other.triangles.size() &&
           (mesh.triangles.empty() ||
            std::memcmp(mesh.triangles.data(), other.triangles.data(), mesh.triangles.size() * sizeof(Triangle)) == 0);
}

Contact Nearest(const Shape& shape, const Capsule& probe) {
    if (const auto* box = std::get_if<Box>(&shape)) {
        return ToWorld(*box, NearestToCore(Bounds{Vector3::Zero, box->extents}, 0, ToLocal(*box, probe)));
    }
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        return NearestToCore(*capsule, capsule->radius, probe);
    }
    return NearestToMesh(std::get<Mesh>(shape), probe);
}

bool Overlap(const Shape& a, const Shape& b) {
    if (const auto* capsule = std::get_if<Capsule>(&b)) {
        return Nearest(a, *capsule).distance <= 0;
    }
    if (std::holds_alternative<Capsule>(a)) {
        return Overlap(b, a);
    }
    // Flat-sided shapes meet only where an edge of one reaches the other.
    const auto* boxA = std::get_if<Box>(&a);
    const auto* boxB = std::get_if<Box>(&b);
    if (boxA != nullptr && boxB != nullptr) {
        return Volume(*boxB) < Volume(*boxA) ? BoxesOverlap(*boxB, *boxA) : BoxesOverlap(*boxA, *boxB);
    }
    const auto* meshA = std::get_if<Mesh>(&a);
    const auto* meshB = std::get_if<Mesh>(&b);
    if (boxA != nullptr && meshB != nullptr) {
        return BoxMeetsSurface(*boxA, *meshB);
    }
    if (boxB != nullptr && meshA != nullptr) {
        return BoxMeetsSurface(*boxB, *meshA);
    }
    return AnyEdgeTouches(a, b) || AnyEdgeTouches(b, a);
}

std::optional<Contact> Raycast(const Shape& shape, const Ray& ray, float length) {
    if (const auto* box = std::get_if<Box>(&shape)) {
        return RaycastBox(*box, ray, length);
    }
    if (const auto* mesh = std::get_if<Mesh>(&shape)) {
        return FirstHit(*mesh, length,
                        [&](const Triangle& triangle, float left) { return RaycastTriangle(triangle, ray, left); });
    }
    return SweepFromOutside(shape, {ray.origin, ray.origin}, ray.direction, length).contact;
}

SweptFromOutside SweepFromOutside(const Shape& shape, const Capsule& probe, Vector3 direction, float length) {
    // The first step of a sweep over a convex core starts from where the probe is nearest, which tells too whether
    // it starts inside.
    if (const auto* box = std::get_if<Box>(&shape)) {
        const Bounds core{Vector3::Zero, box->extents};
        const Capsule local = ToLocal(*box, probe);
        const Contact start = NearestToCore(core, 0, local);
        if (start.distance < 0) {
            return {true, std::nullopt};
        }
        const std::optional<Contact> hit =
            SweepToCore(core, 0, local, Inverse(box->rotation) * direction, length, &start);
        return {false, hit ? std::optional(ToWorld(*box, *hit)) : std::nullopt};
    }
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        const Contact start = NearestToCore(*capsule, capsule->radius, probe);
        if (start.distance < 0) {
            return {true, std::nullopt};
        }
        return {false, SweepToCore(*capsule, capsule->radius, probe, direction, length, &start)};
    }
    if (Nearest(shape, probe).distance < 0) {
        return {true, std::nullopt};
    }
    return {false, Sweep(shape, probe, direction, length)};
}

std::optional<Contact> Sweep(const Shape& shape, const Capsule& probe, Vector3 direction, float length) {
    if (const auto* box = std::get_if<Box>(&shape)) {
        const std::optional<Contact> local = SweepToCore(Bounds{Vector3::Zero, box->extents}, 0, ToLocal(*box, probe),
                                                         Inverse(box->rotation) * direction, length);
        return local ? std::optional(ToWorld(*box, *local)) : std::nullopt;
    }
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        return SweepToCore(*capsule, capsule->radius, probe, direction, length);
    }
    Bounds swept = BoundsOfPart(probe);
    swept.Encapsulate(BoundsOfPart(probe.Moved(direction * length)));
    swept.extents += Vector3::One * TouchGap;
    return FirstHit(std::get<Mesh>(shape), length, [&](const Triangle& triangle, float left) {
        return swept.Intersects(BoundsOfPart(triangle)) ? SweepToCore(triangle, 0, probe, direction, left)
                                                        : std::nullopt;
    });
}

std::vector<Triangle> Triangulate(const Shape& shape) {
    if (const auto* box = std::get_if<Box>(&shape)) {
        return ToVector(TriangulateBox(*box));
    }
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        const Vector3 axis = capsule->end - capsule->start;
        return ToVector(TriangulateBox({(capsule->start + capsule->end) / 2, Quaternion::FromTo(Vector3::Up, axis),
                                        Vector3::One * capsule->radius + Vector3::Up * (Length(axis) / 2)}));
    }
    return std::get<Mesh>(shape).triangles;
}

} // namespace Qel::Platform::Shapes
