#include "platform/ui/shapes.h"

namespace Qel::Platform {
namespace {

constexpr int CornerSegments = 6;
constexpr int MinEllipseSegments = 16;
constexpr int MaxEllipseSegments = 96;

std::vector<Vector2> Stretched(const Rect& rect, std::vector<Vector2> unitPoints) {
    for (Vector2& point : unitPoints) {
        point = rect.Min() + Scale(point, rect.Size());
    }
    return unitPoints;
}

Vector2 OnCircle(float turns) {
    return {std::cos(turns * 2 * Pi), std::sin(turns * 2 * Pi)};
}

std::vector<Vector2> Ellipse(const Rect& rect) {
    const float wanted = 5 * std::sqrt(std::max(rect.width, rect.height));
    const int segments = static_cast<int>(Clamp(wanted, MinEllipseSegments, MaxEllipseSegments));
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
    for (const Vector2 centre : {high, Vector2{low.x, high.y}, low, Vector2{high.x, low.y}}) {
        for (int i = 0; i <= segments; ++i) {
            points.push_back(centre +
                             OnCircle((quarter + static_cast<float>(i) / static_cast<float>(segments)) / 4) * corner);
        }
        ++quarter;
    }
    return points;
}

std::vector<Vector2> PointsOf(UiShape shape, const Rect& rect, float corner) {
    const auto [left, bottom] = rect.Min();
    const auto [right, top] = rect.Max();
    const float cut = std::min({corner, rect.width / 2, rect.height / 2});
    switch (shape) {
    case UiShape::Box:
        return {{left, bottom}, {right - cut, bottom}, {right, bottom + cut},
                {right, top},   {left + cut, top},     {left, top - cut}};
    case UiShape::Octagon:
        return WithCorners(rect, cut, 1);
    case UiShape::Rounded:
        return WithCorners(rect, cut, CornerSegments);
    case UiShape::Slanted: {
        const float lean = std::min(corner, rect.width);
        return {{left, bottom}, {right - lean, bottom}, {right, top}, {left + lean, top}};
    }
    case UiShape::Ellipse:
        return Ellipse(rect);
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

std::vector<Vector2> OutlineOf(UiShape shape, const Rect& rect, float corner) {
    // Points that coincide would give edges without a direction.
    const auto coincide = [](Vector2 a, Vector2 b) { return DistanceSquared(a, b) < 1e-4f; };
    std::vector<Vector2> points = PointsOf(shape, rect, corner);
    points.erase(std::unique(points.begin(), points.end(), coincide), points.end());
    if (points.size() > 1 && coincide(points.front(), points.back())) {
        points.pop_back();
    }
    return points;
}

} // namespace Qel::Platform
