#pragma once

#include "base/fields.h"
#include "platform/math/geometry.h"

namespace Qel::Platform {

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
QEL_ENUM_NAMES(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The aligned point of a unit square, y up.
constexpr Vector2 UnitPoint(Alignment alignment) {
    const int row = static_cast<int>(alignment) / 3;
    const int column = static_cast<int>(alignment) % 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

enum class Axis { X, Y };

constexpr float& Along(Axis axis, Vector2& v) {
    return axis == Axis::X ? v.x : v.y;
}

constexpr float Along(Axis axis, const Vector2& v) {
    return axis == Axis::X ? v.x : v.y;
}

/// Room on the four sides of a rectangle. Content gives one number, [sides, top and bottom] or [left, top, right,
/// bottom].
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Vector2 Low() const { return {left, bottom}; }
    Vector2 High() const { return {right, top}; }
    Vector2 Total() const { return Low() + High(); }
    Rect Shrink(const Rect& rect) const { return Rect::FromMinMax(rect.Min() + Low(), rect.Max() - High()); }
};

void DescribeValue(Fields& fields, Insets& insets);
constexpr bool FieldCopiedAsBytes(const Insets*) {
    return true;
}

} // namespace Qel::Platform
