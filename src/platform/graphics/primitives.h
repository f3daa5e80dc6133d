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

/// How finely a primitive is cut. The coarse form, for pieces that are small on screen, has no bevels and half the
/// sides. The rough one, for round pieces a few texels across in a shadow map, has six sides and depth alone to give.
/// The sharp one, for round columns whose bevel is too thin to show, has no bevels and all the sides.
enum class PrimitiveForm : std::uint8_t { Fine, Coarse, Rough, Sharp };
inline constexpr std::size_t PrimitiveFormCount = 4;

/// A patch is a square in x and z with `y = x * z`: an affine map takes it to any four corners.
PrimitiveMesh BuildPrimitive(Primitive primitive, PrimitiveForm form);

/// How far a form's facets fall inside the round surface that they stand for, at most, as a share of its radius; 0 for
/// a primitive with no round surface, -1 where the form is none of its own (a rough box is the coarse one).
float FacetDepth(Primitive primitive, PrimitiveForm form);

/// The vertices of a primitive's fine form.
int PrimitiveVertexCount(Primitive primitive);

} // namespace Qel::Platform
