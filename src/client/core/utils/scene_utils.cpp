/*
 * Answers geometry questions about UI rectangles from their world corners, and switches the border
 * objects of a scroll view on and off as its content outgrows its viewport.
 */
#include "client/core/utils/scene_utils.h"

#include "base/fields.h"

namespace Qel::Lumo::Client {
namespace {

// Takes corner 0 as the minimum and corner 2 as the maximum, which holds while the rectangle is
// not rotated.
Rect WorldBox(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return Rect::FromMinMax(corners[0].XY(), corners[2].XY());
}

void SetActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

} // namespace

bool RectExtensions::IsInside(const RectTransform& innerRect, const RectTransform& outsideRect) {
    constexpr float Tolerance = 0.5F;
    // With an outer range of 0 to 100, a corner at 100.5 still counts as inside and one at 100.6
    // does not.
    const auto inRange = [](float value, float min, float max) {
        return value >= min - Tolerance && value <= max + Tolerance;
    };
    const auto outer = outsideRect.WorldCorners();
    return std::ranges::all_of(innerRect.WorldCorners(), [&](Vector3 corner) {
        return inRange(corner.x, outer[1].x, outer[2].x) && inRange(corner.y, outer[0].y, outer[1].y);
    });
}

bool RectTransformUtils::Overlap(const RectTransform& a, const RectTransform& b) {
    return WorldBox(a).Overlaps(WorldBox(b));
}

void ScrollBordersController::Describe(Fields& fields) {
    fields("rect", _rect);
    fields("horizontalBorders", _horizontalBorders);
    fields("verticalBorders", _verticalBorders);
}

void ScrollBordersController::OnUpdate() {
    if (_rect) {
        // Content of 300 by 900 in a viewport of 300 by 600 leaves an excess of (0, 300), so the
        // vertical borders show and the horizontal ones hide.
        const Vector2 excess = _rect->Content().Size() - _rect->Viewport().Size();
        SetActive(_horizontalBorders, excess.x > 0);
        SetActive(_verticalBorders, excess.y > 0);
    }
}

} // namespace Qel::Lumo::Client
