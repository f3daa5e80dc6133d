#pragma once

#include <vector>

#include "base/enum_names.h"
#include "platform/math/geometry.h"

namespace Qel::Platform {

enum class UiShape {
    Box,     ///< top left and bottom right corners cut
    Octagon, ///< all four corners cut
    Rounded,
    Slanted, ///< a parallelogram leaning right by the corner size
    Ellipse,
    Diamond,
    Hexagon,
    Triangle, ///< pointing up
};
QEL_ENUM_NAMES(UiShape, Box, Octagon, Rounded, Slanted, Ellipse, Diamond, Hexagon, Triangle);

/// The convex, counter-clockwise outline of a shape that fills `rect`. A corner size of 0 gives square corners. Given
/// the pixels that a unit of `rect` covers, round parts take no more straight pieces than keep them within a small
/// share of a pixel of the curve.
std::vector<Vector2> OutlineOf(UiShape shape, const Rect& rect, float corner, float pixelsPerUnit = 0);

} // namespace Qel::Platform
