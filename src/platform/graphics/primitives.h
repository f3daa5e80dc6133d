#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace Qel::Platform {

/// The few meshes that everything is drawn from.
enum class Primitive : std::uint8_t { Box, Cylinder, Hexagon, Octagon, Sphere, Dome, Capsule, Torus, Boulder, Patch };

inline constexpr std::size_t PrimitiveCount = static_cast<std::size_t>(Primitive::Patch) + 1;

/// A vertex lies at `core * size + rounding * bevel`, so one mesh serves every size and bevel.
struct PrimitiveVertex {
    Vector3 core; ///< Within the unit cube around the origin.
    Vector3 rounding;
    Vector3 normal;
    float rigidNormal = 0; ///< 1 where stretching the core does not turn the normal.
    Vector2 uv;
    float faceKind = 0; ///< Which extents the uv runs over: 0 x and y, 1 z and y, 2 x and z, 3 around and y.
};

/// Triangles that run clockwise when seen from outside.
struct PrimitiveMesh {
    std::vector<PrimitiveVertex> vertices;
    std::vector<std::uint16_t> indices;
};

/// A patch is a square in x and z with `y = x * z`: an affine map takes it to any four corners.
/// The coarse form, for pieces that are small on screen, has no bevels and half the sides.
PrimitiveMesh BuildPrimitive(Primitive primitive, bool coarse);

/// The vertices of a primitive's fine form.
int PrimitiveVertexCount(Primitive primitive);

} // namespace Qel::Platform
