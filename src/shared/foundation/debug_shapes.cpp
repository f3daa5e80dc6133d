/*
 * Draws wire shapes as single line segments on a `DebugLines` canvas. Ellipses, spheres and cones
 * get their outline from `RingPoint`, which works in a flat local plane, and the caller then
 * carries each point into the world. The filled shapes lay down a translucent solid first and then
 * reuse the wire version. `HexagonGrid` keeps its points as child objects: `Generate` replaces
 * them all, and each update draws from whatever children exist at that moment.
 */
#include "shared/foundation/debug_shapes.h"

#include "base/fields.h"
#include "base/format.h"
#include "platform/scene/debug_lines.h"
#include "shared/foundation/scene_geometry.h"

namespace Qel::Lumo::Shared {
namespace {

/// Point `index` of an ellipse in the xy plane, counted clockwise from its top.
Vector3 RingPoint(int index, int segments, float radiusX, float radiusY) {
    // With 4 segments, index 1 gives a quarter turn and the point (radiusX, 0). Index 4 gives a
    // full turn, back at the top, so loops that draw from i to i + 1 close the ring.
    const float angle = 2 * Pi * static_cast<float>(index) / static_cast<float>(segments);
    return {std::sin(angle) * radiusX, std::cos(angle) * radiusY, 0};
}

} // namespace

void DebugUtils::DrawEllipse(DebugLines& lines, Vector3 center, Vector3 forward, Vector3 up, float radiusX,
                             float radiusY, int segments, Color color) {
    // The ring lies in the xy plane, so its normal z is turned to `up` and its y axis to
    // `forward`; hence the order of the arguments.
    const Quaternion plane = Quaternion::LookRotation(up, forward);
    const auto point = [&](int index) { return center + plane * RingPoint(index, segments, radiusX, radiusY); };
    for (int i = 0; i < segments; ++i) {
        lines.Draw(point(i), point(i + 1), color);
    }
}

void DebugUtils::DrawEllipseGizmo(DebugLines& lines, Vector3 center, Vector3 forward, Vector3 up, float radiusX,
                                  float radiusY, int segments, Color color) {
    DrawEllipse(lines, center, forward, up, radiusX, radiusY, segments, color);
}

void DebugUtils::DrawCone(DebugLines& lines, const SceneObject& localTransform, float distance, float radiusX,
                          float radiusY, int segments, Color color) {
    const auto point = [&](int index) {
        return localTransform.TransformPoint(RingPoint(index, segments, radiusX, radiusY).WithZ(distance));
    };
    for (int i = 0; i < segments; ++i) {
        lines.Draw(point(i), point(i + 1), color);
        // Using i + 1 alone gives each ring point one side line, since the last point coincides
        // with the first.
        lines.Draw(localTransform.Position(), point(i + 1), color);
    }
}

void DebugUtils::DrawBox(DebugLines& lines, Vector3 center, Vector3 size, Color color) {
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner pick the sign on x, y and z: corner 5 is (+, -, +) times
        // half the size.
        const Vector3 offset = Scale(size / 2, {(corner & 1) != 0 ? 1.0F : -1.0F, (corner & 2) != 0 ? 1.0F : -1.0F,
                                                (corner & 4) != 0 ? 1.0F : -1.0F});
        for (int axis = 0; axis < 3; ++axis) {
            // An edge is drawn only from its negative end, so the 24 pairs of corner and axis give
            // 12 lines, none twice.
            if (offset[axis] < 0) {
                Vector3 across = offset;
                across[axis] = -offset[axis];
                lines.Draw(center + offset, center + across, color);
            }
        }
    }
}

void DebugUtils::DrawSphere(DebugLines& lines, Vector3 center, float radius, Color color) {
    constexpr int Segments = 16;
    for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        // Both radii are equal, so any perpendicular will do as the ring's `forward`.
        DrawEllipse(lines, center, AnyPerpendicular(axis), axis, radius, radius, Segments, color);
    }
}

void DebugUtils::DrawBoxGizmo(DebugLines& lines, Vector3 center, Vector3 size, Color color, float alpha) {
    lines.Fill(DebugLines::SolidShape::Box, center, size, color.WithAlpha(alpha));
    DrawBox(lines, center, size, color);
}

void DebugUtils::DrawCapsule(DebugLines& lines, Vector3 center, float size, Color color, float alpha) {
    // The solid is given its full width and the wires their radius: size 1.5 fills a sphere 3
    // across.
    lines.Fill(DebugLines::SolidShape::Sphere, center, Vector3::One * (2 * size), color.WithAlpha(alpha));
    DrawSphere(lines, center, size, color);
}

void DrawUtils::DrawPoint(DebugLines& lines, Vector3 point, Color color, float duration, float size) {
    for (const Vector3 arm : {Vector3::Up * size, Vector3::Left * size}) {
        lines.Draw(point + arm, point - arm, color, duration);
    }
}

void HexagonGrid::Describe(Fields& fields) {
    fields("radius", radius);
    fields("scale", scale);
    fields("height", height);
}

void HexagonGrid::Generate() {
    Clear();
    for (const Vector3 point : GridUtils::GetHexagonPoints(static_cast<float>(radius))) {
        Object().AddChild(Format("Point_{0}", Object().ChildCount())).SetLocalPosition(point * scale);
    }
}

void HexagonGrid::Clear() {
    // Each removal must shorten the child list at once, or this loop would not end.
    while (Object().ChildCount() > 0) {
        Object().Child(0).DestroyNow();
    }
}

void HexagonGrid::OnUpdate() {
    constexpr float MarkRadius = 0.1F;
    auto& lines = World().Get<DebugLines>();
    for (const SceneObject* child : Object().Children()) {
        const Vector3 first = Object().Child(0).Position();
        const Vector3 point = child->Position();
        DebugUtils::DrawSphere(lines, point, MarkRadius, Color::Red);
        if (point != first) {
            const Vector3 apex = (first + point) / 2 + Vector3::Up * height;
            lines.Draw(first, apex, Color::Yellow);
            // The second leg runs on through the point for its own length again. From (0, 0, 0) to
            // (2, 0, 0) with height 1, the apex is (1, 1, 0) and the end (3, -1, 0).
            lines.Draw(apex, point + (point - apex), Color::Blue);
        }
    }
}

} // namespace Qel::Lumo::Shared
