/*
 * Turns a shape kind and a rectangle into the corner points of a polygon, working without any
 * shared state. OutlineOf takes raw points from PointsOf and then drops neighbours that coincide,
 * so the shape cases may emit duplicates freely. Straight shapes are listed directly or stretched
 * from a unit square, while round ones are sampled from a circle with a piece count that depends
 * on their size in pixels.
 */
#include "platform/ui/shapes.h"

namespace Qel::Platform {
namespace {

constexpr int CornerSegments = 6;
constexpr int MinEllipseSegments = 16;
constexpr int MaxEllipseSegments = 96;
/// How far, in pixels, a straight piece may stray inside the curve that it stands for.
constexpr float CurveTolerance = 0.15f;
constexpr int MinCircleSegments = 8;

std::vector<Vector2> Stretched(const Rect& rect, std::vector<Vector2> unitPoints) {
    for (Vector2& point : unitPoints) {
        point = rect.Min() + Scale(point, rect.Size());
    }
    return unitPoints;
}

Vector2 OnCircle(float turns) {
    return {std::cos(turns * 2 * Pi), std::sin(turns * 2 * Pi)};
}

/// The straight pieces of a whole circle of that radius in pixels that keep within the tolerance; none for no size.
int SegmentsFor(float radiusInPixels) {
    // The negated test also catches NaN. A zero scale ends here too, and callers read 0 as "no
    // limit known".
    if (!(radiusInPixels > CurveTolerance)) {
        return 0;
    }
    // A chord spanning angle a strays radius * (1 - cos(a / 2)) from its arc; this solves for a.
    // Radius 10 gives about 0.347 radians, so 19 pieces.
    const float piece = 2 * std::acos(1 - CurveTolerance / radiusInPixels);
    return std::max(MinCircleSegments, static_cast<int>(std::ceil(2 * Pi / piece)));
}

std::vector<Vector2> Ellipse(const Rect& rect, float pixelsPerUnit) {
    const float wanted = 5 * std::sqrt(std::max(rect.width, rect.height));
    int segments = static_cast<int>(Clamp(wanted, MinEllipseSegments, MaxEllipseSegments));
    // The pixel limit can only lower the count, even below MinEllipseSegments. A side of 20 at one
    // pixel per unit wants 22 pieces, but 19 are enough.
    if (const int enough = SegmentsFor(std::max(rect.width, rect.height) / 2 * pixelsPerUnit); enough > 0) {
        segments = std::min(segments, enough);
    }
    std::vector<Vector2> points;
    for (int i = 0; i < segments; ++i) {
        points.push_back((OnCircle(static_cast<float>(i) / static_cast<float>(segments)) + Vector2::One) / 2);
    }
    return Stretched(rect, std::move(points));
}

/// Each corner becomes a quarter circle of that many straight pieces; one piece is a plain cut.
std::vector<Vector2> WithCorners(const Rect& rect, float corner, int segments) {
    const Vector2 low = rect.Min() + Vector2::One * corner;
    const Vector2 high = rect.Max() - Vector2::One * corner;
    std::vector<Vector2> points;
    float quarter = 0;
    // The centres run counter-clockwise from the top right, in step with `quarter`, which starts
    // at angle 0.
    for (const Vector2 centre : {high, Vector2{low.x, high.y}, low, Vector2{high.x, low.y}}) {
        // Both ends of the arc are included, so one piece gives two points per corner.
        for (int i = 0; i <= segments; ++i) {
            points.push_back(centre +
                             OnCircle((quarter + static_cast<float>(i) / static_cast<float>(segments)) / 4) * corner);
        }
        ++quarter;
    }
    return points;
}

std::vector<Vector2> PointsOf(UiShape shape, const Rect& rect, float corner, float pixelsPerUnit) {
    const auto [left, bottom] = rect.Min();
    const auto [right, top] = rect.Max();
    // Half the shorter side is the limit, so that cuts from opposite ends cannot cross.
    const float cut = std::min({corner, rect.width / 2, rect.height / 2});
    switch (shape) {
    case UiShape::Box:
        return {{left, bottom}, {right - cut, bottom}, {right, bottom + cut},
                {right, top},   {left + cut, top},     {left, top - cut}};
    case UiShape::Octagon:
        return WithCorners(rect, cut, 1);
    case UiShape::Rounded: {
        // Rounds a quarter of the circle up: 19 pieces become 5 per corner, and 0 stays 0, which
        // selects CornerSegments.
        const int enough = (SegmentsFor(cut * pixelsPerUnit) + 3) / 4;
        return WithCorners(rect, cut, enough > 0 ? std::min(CornerSegments, enough) : CornerSegments);
    }
    case UiShape::Slanted: {
        const float lean = std::min(corner, rect.width);
        return {{left, bottom}, {right - lean, bottom}, {right, top}, {left + lean, top}};
    }
    case UiShape::Ellipse:
        return Ellipse(rect, pixelsPerUnit);
    case UiShape::Diamond:
        return Stretched(rect, {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}});
    case UiShape::Hexagon:
        return Stretched(rect, {{0.5f, 0}, {1, 0.25f}, {1, 0.75f}, {0.5f, 1}, {0, 0.75f}, {0, 0.25f}});
    case UiShape::Triangle:
        return Stretched(rect, {{0, 0}, {1, 0}, {0.5f, 1}});
    }
    return {};
}

} // namespace

std::vector<Vector2> OutlineOf(UiShape shape, const Rect& rect, float corner, float pixelsPerUnit) {
    // Points that coincide would give edges without a direction.
    const auto coincide = [](Vector2 a, Vector2 b) { return DistanceSquared(a, b) < 1e-4f; };
    std::vector<Vector2> points = PointsOf(shape, rect, corner, pixelsPerUnit);
    // Compares neighbours in the list, so the closing pair needs the separate test below. A
    // rounded box with corner 0 shrinks from 28 points to 4.
    points.erase(std::unique(points.begin(), points.end(), coincide), points.end());
    if (points.size() > 1 && coincide(points.front(), points.back())) {
        points.pop_back();
    }
    return points;
}

} // namespace Qel::Platform
