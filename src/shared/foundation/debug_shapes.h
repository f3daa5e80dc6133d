#pragma once

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DebugLines;
}

namespace Qel::Lumo::Shared {

/// Wire shapes for developers, each shown for one frame.
namespace DebugUtils {

/// In the plane across `up`, with `radiusY` towards `forward`.
void DrawEllipse(DebugLines& lines, Vector3 center, Vector3 forward, Vector3 up, float radiusX, float radiusY,
                 int segments, Color color);
/// From the object along its forward axis.
void DrawCone(DebugLines& lines, const SceneObject& localTransform, float distance, float radiusX, float radiusY,
              int segments, Color color);
void DrawBox(DebugLines& lines, Vector3 center, Vector3 size, Color color);
void DrawSphere(DebugLines& lines, Vector3 center, float radius, Color color);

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
