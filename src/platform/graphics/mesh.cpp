/*
 * Turns a mesh's form into one or two stretched primitives placed in the world, and draws flat
 * decals. Work that follows from the form alone is kept apart from work that follows from the
 * placement, so a mesh that only moves repeats just the second. Whatever changes the form merely
 * sets flags; `Refresh` does the work once drawing or the world bounds ask for it. Decals keep
 * nothing and build their single piece at each draw.
 */
#include "platform/graphics/mesh.h"

#include "platform/scene/field_copier.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {
namespace {

/// Normals are divided by sizes, so none may be zero.
constexpr float Sliver = 0.002F;

/// In the order of `MeshShape`.
constexpr std::array Primitives{Primitive::Box,     Primitive::Box,     Primitive::Cylinder, Primitive::Cylinder,
                                Primitive::Hexagon, Primitive::Octagon, Primitive::Sphere,   Primitive::Dome,
                                Primitive::Capsule, Primitive::Torus,   Primitive::Boulder,  Primitive::Patch};

/// Where a primitive's own x, y and z point for each `MeshAxis`.
constexpr std::array<std::array<Vector3, 3>, 3> AxisFrames{{{Vector3::Forward, Vector3::Right, Vector3::Up},
                                                            {Vector3::Right, Vector3::Up, Vector3::Forward},
                                                            {Vector3::Left, Vector3::Forward, Vector3::Up}}};

/// Whether each of a mesh's two images is the mirrored one.
constexpr std::array Sides{false, true};

// Each row holds unit vectors along the object's axes, so a dot product with one, or `Scale` by
// it, picks out a single component. Some point backwards, hence the `Abs` in the callers.
const std::array<Vector3, 3>& FrameOf(const MeshForm& form) {
    return AxisFrames.at(static_cast<std::size_t>(form.axis));
}

// Takes the size along the primitive's own axes, not the object's. Capsules and tori ignore
// `form.bevel`, since their rounding follows from their size.
float BevelOf(const MeshForm& form, Vector3 size) {
    switch (form.shape) {
    case MeshShape::Capsule:
        return std::min(size.x, size.y) / 2;
    case MeshShape::Torus:
        return size.y / 2;
    case MeshShape::Sphere:
    case MeshShape::Dome:
    case MeshShape::Boulder:
    case MeshShape::Quad:
        return 0;
    default:
        // Leaves at least a tenth of the smallest side between two bevels: a cube of 1 with a
        // bevel of 0.6 gets 0.45, and 0.1 remains.
        return Clamp(form.bevel, 0, std::min({size.x, size.y, size.z}) * 0.45F);
    }
}

PieceShape Stretch(const MeshForm& form) {
    const auto& [x, y, z] = FrameOf(form);
    // With the axis X, a form's size of (4, 1, 2) becomes (2, 4, 1): the height runs along the
    // object's x.
    const Vector3 size = Abs({Dot(form.size, x), Dot(form.size, y), Dot(form.size, z)});
    const float bevel = BevelOf(form, size);
    // The bevel is added around the core, so it comes off both sides. A capsule of 1 by 3 by 1 has
    // a bevel of 0.5 and a core 2 high, whose width and depth of 0 are raised to `Sliver`.
    const Vector3 core = Max(size - Vector3::One * bevel * 2, Vector3::One * Sliver);
    Vector3 taper{form.taper.x, form.taper.y, form.lean};
    if (form.shape == MeshShape::Cone) {
        taper = {0, 0, form.lean};
    } else if (form.shape == MeshShape::Wedge) {
        // The top shrinks to an edge and shifts by half the depth, which puts it above the +z
        // side; the lean comes on top of that.
        taper = {form.taper.x, 0, core.z / 2 + form.lean};
    }
    // A quad's height is exactly 0, past the `Sliver` limit. The lean has no lower limit, as it
    // may be negative.
    return {.extent = {core.x, form.shape == MeshShape::Quad ? 0 : core.y, core.z, bevel},
            .taper = Max(taper, {Sliver, Sliver, -Infinity})};
}

Vector3 Flipped(Vector3 v, bool flip) {
    return flip ? v.WithX(-v.x) : v;
}

} // namespace

void Mesh::Describe(Fields& fields) {
    Renderable::Describe(fields);
    FieldCopier::Plain(fields, _form, [&] {
        fields("shape", _form.shape);
        fields("size", _form.size);
        fields("bevel", _form.bevel);
        fields("taper", _form.taper);
        fields("lean", _form.lean);
        fields("axis", _form.axis);
        fields("center", _form.center);
        fields("rotation", _form.rotation);
        fields("mirror", _form.mirror);
    });
    _formStale = _stale = true;
}

void Mesh::SetForm(const MeshForm& form) {
    _form = form;
    // Both flags are needed: `Refresh` returns early on `_stale` alone and would not get as far as
    // `_formStale`.
    _formStale = _stale = true;
}

Bounds Mesh::LocalBounds() const {
    const auto& [x, y, z] = FrameOf(_form);
    Bounds bounds = Bounds::FromSize({}, Abs(_form.size));
    if (_form.shape == MeshShape::Quad) {
        bounds.extents -= Scale(bounds.extents, y);
    }
    const Vector3 height = Scale(bounds.extents, y);
    const Vector3 top = Scale(bounds.extents, Abs(x) * _form.taper.x + z * _form.taper.y);
    // Joins the top face to the box, as a lean or a taper above 1 reaches outside it. For a size
    // of 2 each way and a lean of 0.5, z runs from -1 to 1.5.
    bounds.Encapsulate(Bounds{height + z * _form.lean, top});
    bounds = bounds.Transformed({_form.center, Quaternion::Euler(_form.rotation)});
    // Without a mirror this adds the box to itself and changes nothing.
    bounds.Encapsulate(Bounds{Flipped(bounds.center, _form.mirror), bounds.extents});
    return bounds;
}

Bounds Mesh::WorldBounds() const {
    return Refresh().bounds;
}

void Mesh::Draw(DrawSet& set) const {
    const Placed& placed = Refresh();
    const Primitive primitive = Primitives.at(static_cast<std::size_t>(_form.shape));
    const PieceLook look = TintedLook(set);
    for (const PieceShape& shape : std::span(placed.shapes).first(_form.mirror ? 2 : 1)) {
        set.Add(primitive, *SharedMaterial(), {shape, look});
    }
}

int Mesh::VertexCount() const {
    // Must pick the primitive and count the images as `Draw` does.
    return PrimitiveVertexCount(Primitives.at(static_cast<std::size_t>(_form.shape))) * (_form.mirror ? 2 : 1);
}

void Mesh::OnEnabled() {
    Renderable::OnEnabled();
    _stale = true;
}

// Needs `_placed` to exist. It overwrites both shapes, so `Place` has to follow.
void Mesh::RefreshForm() const {
    _placed->localBounds = LocalBounds();
    _placed->shapes.fill(Stretch(_form));
    const Quaternion turn = Quaternion::Euler(_form.rotation);
    std::ranges::transform(FrameOf(_form), _placed->localAxes.begin(), [turn](Vector3 axis) { return turn * axis; });
}

const Mesh::Placed& Mesh::Refresh() const {
    if (_placed == nullptr) [[unlikely]] {
        _placed = std::make_unique<Placed>();
        _formStale = _stale = true;
    }
    Placed& placed = *_placed;
    const std::uint32_t placements = Object().Placements();
    // While not running, the placement is worked out at every call, though the form's part is
    // still kept.
    if (!_stale && placements == placed.placedAt && IsRunning()) {
        return placed;
    }
    _stale = false;
    placed.placedAt = placements;
    if (std::exchange(_formStale, false)) {
        RefreshForm();
    }
    const Pose& pose = Object().WorldPose();
    placed.bounds = placed.localBounds.Transformed(pose);
    // The flag doubles as the index into `shapes`. Without a mirror the second shape is left
    // unplaced, and `Draw` skips it.
    for (const bool mirrored : std::span(Sides).first(_form.mirror ? 2 : 1)) {
        std::array<Vector3, 3> axes = placed.localAxes;
        for (Vector3& axis : axes) {
            axis = pose.TransformVector(Flipped(axis, mirrored));
        }
        // Every primitive is its own mirror image, so turning x round undoes a mirroring of the triangles' winding.
        const auto [x, y, z] = axes;
        // For right, up and forward the sign is 1; mirrored, x points left, the sign is -1 and x
        // is turned back to the right. Only the sign counts, not the axes' lengths.
        placed.shapes[mirrored].Place(x * Sign(Dot(x, Cross(y, z))), y, z,
                                      pose.TransformPoint(Flipped(_form.center, mirrored)));
    }
    return placed;
}

void Decal::Describe(Fields& fields) {
    Renderable::Describe(fields);
    fields("size", _size);
}

Bounds Decal::WorldBounds() const {
    return Bounds::FromSize({}, {_size.x, 0, _size.y}).Transformed(Object().WorldPose());
}

void Decal::Draw(DrawSet& set) const {
    constexpr float Lift = 0.05F; // Clear of the ground's depth from any distance in a map.
    if (set.IsForShadows()) {
        return;
    }
    const SceneObject& object = Object();
    Piece piece{{.extent = {_size.x, 0, _size.y, 0}}, TintedLook(set)};
    // The lift follows the object's own up, so a tilted mark rises off its slope rather than
    // straight up.
    piece.shape.Place(object.TransformVector(Vector3::Right), object.Up(), object.TransformVector(Vector3::Forward),
                      object.Position() + object.Up() * Lift);
    set.Add(Primitive::Patch, *SharedMaterial(), piece);
}

} // namespace Qel::Platform
