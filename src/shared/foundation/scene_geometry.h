#pragma once

#include <array>
#include <vector>

#include "platform/physics/physics_world.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
}

namespace Qel::Lumo::Shared {

/// A grid of hexagons in the ground plane.
namespace GridUtils {

inline constexpr float OuterRadius = 1;
inline constexpr float InnerRadius = 0.8660254F;
/// Ground is looked for this many times `maxHeight` below a point.
inline constexpr float GroundFindMul = 5;
inline constexpr std::array<Vector3, 6> Corners{{{0, 0, OuterRadius},
                                                 {InnerRadius, 0, OuterRadius / 2},
                                                 {InnerRadius, 0, -OuterRadius / 2},
                                                 {0, 0, -OuterRadius},
                                                 {-InnerRadius, 0, -OuterRadius / 2},
                                                 {-InnerRadius, 0, OuterRadius / 2}}};

/// The grid's points, 2 apart, within `radius` of the origin; nearest first.
std::vector<Vector3> GetHexagonPoints(float radius);

/// Where something lands that is thrown from `from` to `to` in an arc `maxHeight` high.
Maybe<CastHit> SnapPointToGround(PhysicsWorld& physics, Vector3 from, Vector3 to, float maxHeight, LayerMask mask);

} // namespace GridUtils

namespace RukBoundsUtils {

/// The screen rectangle around a box. Corners behind the camera count like any other.
Rect CalcOnScreenBounds(const Camera& camera, const Bounds& bounds);

} // namespace RukBoundsUtils

} // namespace Qel::Lumo::Shared
