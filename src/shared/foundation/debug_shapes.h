#pragma once

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DebugLines;
}

namespace Qel::Lumo::Shared {

/// Shapes for developers, each shown for one frame. The debug lines of play and the gizmos of the map's definitions
/// are one canvas here, the battle's.
namespace DebugUtils {

/// In the plane across `up`, with `radiusY` towards `forward`.
void DrawEllipse(DebugLines& lines, Vector3 center, Vector3 forward, Vector3 up, float radiusX, float radiusY,
                 int segments, Color color);
/// The same, as a gizmo of what a map defines.
void DrawEllipseGizmo(DebugLines& lines, Vector3 center, Vector3 forward, Vector3 up, float radiusX, float radiusY,
                      int segments, Color color);
/// From the object along its forward axis.
void DrawCone(DebugLines& lines, const SceneObject& localTransform, float distance, float radiusX, float radiusY,
              int segments, Color color);
void DrawBox(DebugLines& lines, Vector3 center, Vector3 size, Color color);
void DrawSphere(DebugLines& lines, Vector3 center, float radius, Color color);
/// A box filled in `color` with the alpha `alpha`, inside its wire edges in `color`.
void DrawBoxGizmo(DebugLines& lines, Vector3 center, Vector3 size, Color color, float alpha);
/// A sphere of radius `size`, filled as a box is, inside its wire rings: it marks a place, not a capsule's shape.
void DrawCapsule(DebugLines& lines, Vector3 center, float size, Color color, float alpha);

} // namespace DebugUtils

namespace DrawUtils {

/// A cross. Without a duration it is shown for one frame.
void DrawPoint(DebugLines& lines, Vector3 point, Color color = Color::White, float duration = 0, float size = 1);

} // namespace DrawUtils

/// Lays out the points of a hexagonal grid as its children, and shows the arcs by which each would look for ground.
class HexagonGrid final : public SceneComponent {
public:
    int radius = 1;
    float scale = 1;
    float height = 1;

    void Describe(Fields& fields) override;
    void Generate();
    void Clear();

private:
    void OnStart() override { Generate(); }
    void OnUpdate() override;
};

} // namespace Qel::Lumo::Shared
