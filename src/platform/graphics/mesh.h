#pragma once

#include <memory>

#include "platform/graphics/draw_set.h"
#include "platform/graphics/renderable.h"

namespace Qel::Platform {

enum class MeshShape { Box, Wedge, Cylinder, Cone, Hexagon, Octagon, Sphere, Dome, Capsule, Torus, Boulder, Quad };
QEL_ENUM_NAMES(MeshShape, Box, Wedge, Cylinder, Cone, Hexagon, Octagon, Sphere, Dome, Capsule, Torus, Boulder, Quad);

/// Which way a shape's top points.
enum class MeshAxis { X, Y, Z };
QEL_ENUM_NAMES(MeshAxis, X, Y, Z);

/// A shape in its object's space. Lengths are metres.
struct MeshForm {
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One; ///< Of the box around it, along the object's axes.
    float bevel = 0;
    Vector2 taper = Vector2::One; ///< The top's share of the width and the depth (lying down: of the height).
    float lean = 0;               ///< How far the top is shifted forward (lying down: up).
    MeshAxis axis = MeshAxis::Y;
    Vector3 center;
    Vector3 rotation;    ///< Euler angles about the centre.
    bool mirror = false; ///< Draws it a second time, mirrored from right to left.
};

/// One solid piece. A wedge rises towards +z; a quad and a torus lie flat.
class Mesh final : public Renderable {
public:
    void Describe(Fields& fields) override;

    const MeshForm& Form() const { return _form; }
    void SetForm(const MeshForm& form);

    Bounds LocalBounds() const;
    Bounds WorldBounds() const override;
    void Draw(DrawSet& set) const override;

    /// Of the primitive it is drawn with, and of its mirror image.
    int VertexCount() const;

private:
    /// What drawing and the bounds work out from the form and the placement.
    struct Placed {
        std::array<PieceShape, 2> shapes; ///< Itself and its mirror image.
        Bounds bounds;
        /// The object's count of placements that `shapes` and `bounds` were worked out at. A robot's meshes move in
        /// most frames and are looked at only when drawn, so they do not watch the placement.
        std::uint32_t placedAt = 0;
        // What follows from the form alone, kept since a robot's meshes move in every frame.
        Bounds localBounds;
        std::array<Vector3, 3> localAxes;
    };

    void OnEnabled() override;
    void RefreshForm() const;
    const Placed& Refresh() const;

    MeshForm _form;
    /// Made when first asked for: most meshes of a battle without a window, the zones' tiles among them, never are.
    mutable std::unique_ptr<Placed> _placed;
    mutable bool _stale = true;
    mutable bool _formStale = true;
};

/// A flat mark that lies on the ground at its object: a ring, a scorch, a painted line.
class Decal final : public Renderable {
public:
    void Describe(Fields& fields) override;

    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    Bounds WorldBounds() const override;
    void Draw(DrawSet& set) const override;

    int VertexCount() const { return PrimitiveVertexCount(Primitive::Patch); }

private:
    Vector2 _size = Vector2::One;
};

} // namespace Qel::Platform
