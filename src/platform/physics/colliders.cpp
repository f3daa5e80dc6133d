/*
 * Turns a collider's settings and placement into the world-space shape and bounds that physics
 * works with. A change of placement only marks the shape stale and, while the collider runs,
 * queues it with `PhysicsWorld`; `RebuildShape` later works out the pose and has the subclass's
 * `BuildShape` make a box, capsule or mesh from it. The body is cached apart from the shape and
 * forgotten on a change of placement or hierarchy. Enabling sets `_physics`, and disabling does
 * not clear it.
 */
#include "platform/physics/colliders.h"

#include <algorithm>

#include "base/exceptions.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

using Shapes::Triangle;

/// Closes the solid between two matching convex rings of corners. `top` runs clockwise, seen from outside.
std::vector<Triangle> Prism(const std::vector<Vector3>& top, Vector3 toBottom) {
    std::vector<Triangle> triangles;
    for (std::size_t i = 0; i < top.size(); ++i) {
        const Vector3 corner = top[i];
        const Vector3 next = top[(i + 1) % top.size()];
        triangles.push_back({corner, corner + toBottom, next + toBottom});
        triangles.push_back({corner, next + toBottom, next});
        // Each cap is a fan from corner 0, which needs a convex ring. The first and last rounds
        // are left out because their triangle would hold corner 0 twice. The bottom cap runs the
        // other way round so that it too faces outwards.
        if (i > 0 && i + 1 < top.size()) {
            triangles.push_back({top[0], corner, next});
            triangles.push_back({top[0] + toBottom, next + toBottom, corner + toBottom});
        }
    }
    return triangles;
}

std::vector<Triangle> UnitWedge() {
    return Prism({{0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, {0.5F, -0.5F, 0.5F}}, Vector3::Left);
}

std::vector<Triangle> UnitCylinder() {
    constexpr int Sides = 16;
    std::vector<Vector3> ring;
    for (int side = 0; side < Sides; ++side) {
        // The corners lie on a circle of radius 0.5, one every 22.5 degrees, so the flat sides
        // between them run slightly inside it.
        ring.push_back(Quaternion::Euler(0, 360.0F * side / Sides, 0) * Vector3{0, 0.5F, 0.5F});
    }
    return Prism(ring, Vector3::Down);
}

} // namespace

void Collider::Describe(Fields& fields) {
    fields("center", _center);
    fields("isTrigger", _isTrigger);
}

void Collider::SetTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (_physics != nullptr) {
        _physics->Recount(*this);
    }
}

void Collider::RebuildShape() const {
    const Pose& pose = Object().WorldPose();
    // The centre goes through the full pose, but the scale is passed on without its signs, so a
    // mirrored object gives no negative sizes.
    Shapes::Shape shape = BuildShape({pose.TransformPoint(_center), pose.rotation, Abs(pose.scale)});
    _shapeStale = false;
    // An equal shape keeps its revision, so `CharacterController`, which compares revisions, can
    // go on relying on what it stood on.
    if (!Shapes::Identical(shape, _shape)) {
        _shape = std::move(shape);
        _bounds = Shapes::BoundsOf(_shape);
        ++_shapeRevision;
    }
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Shapes::Contact nearest = Shapes::Nearest(WorldShape(), {point, point});
    // A point inside the shape or on its surface is its own closest point.
    return nearest.distance <= 0 || nearest.normal == Vector3::Zero ? point : nearest.point;
}

SceneObject& Collider::Body() const {
    if (_body == nullptr) {
        // With its pose read, the next move of any object above it is told again, and forgets what was found.
        Object().WorldPose();
        const PhysicsBody* body = Object().FindInParents<PhysicsBody>();
        _body = body != nullptr ? &body->Object() : &Object();
    }
    return *_body;
}

PhysicsWorld& Collider::Physics() const {
    return _physics != nullptr ? *_physics : World().Get<PhysicsWorld>();
}

void Collider::OnLoaded() {
    // `Describe` hands out `_isTrigger` itself, so loading can change it without passing through
    // `SetTrigger`.
    if (_physics != nullptr) {
        _physics->Recount(*this);
    }
}

void Collider::OnEnabled() {
    WatchPlacement();
    _physics = &World().Get<PhysicsWorld>();
    _physics->Add(*this);
    OnPlacementChanged();
}

void Collider::OnDisabled() {
    Physics().Remove(*this);
}

void Collider::OnHierarchyChanged() {
    _body = nullptr;
}

void Collider::OnPlacementChanged() {
    _body = nullptr;
    _shapeStale = true;
    // A collider already queued is queued again only if its object's layer is no longer the one it
    // is filed under.
    if (IsRunning() && (!_queued || _filedLayer != Object().Layer())) {
        Physics().QueueUpdate(*this);
    }
}

void BoxCollider::Describe(Fields& fields) {
    fields("size", _size);
    Collider::Describe(fields);
}

Shapes::Shape BoxCollider::BuildShape(const Pose& pose) const {
    // A box is held by its half extents: a size of 2, 4, 6 at scale 1 gives 1, 2, 3.
    return Shapes::Box{pose.position, pose.rotation, Abs(Scale(_size, pose.scale)) / 2};
}

void SphereCollider::Describe(Fields& fields) {
    fields("radius", _radius);
    Collider::Describe(fields);
}

Shapes::Shape SphereCollider::BuildShape(const Pose& pose) const {
    // A sphere is a capsule whose ends coincide. It stays round under uneven scale by taking the
    // largest: radius 0.5 at scale 1, 2, 3 becomes 1.5.
    return Shapes::Capsule{pose.position, pose.position,
                           _radius * std::max({pose.scale.x, pose.scale.y, pose.scale.z})};
}

void CapsuleCollider::Describe(Fields& fields) {
    fields("radius", _radius);
    fields("height", _height);
    Collider::Describe(fields);
}

Shapes::Shape CapsuleCollider::BuildShape(const Pose& pose) const {
    const float radius = _radius * std::max(pose.scale.x, pose.scale.z);
    // The height includes both round ends: height 2 and radius 0.5 put the ends 0.5 from the
    // centre. A height below twice the radius leaves a sphere.
    const Vector3 toCap = pose.rotation * Vector3::Up * std::max(0.0F, _height * pose.scale.y / 2 - radius);
    return Shapes::Capsule{pose.position - toCap, pose.position + toCap, radius};
}

void MeshCollider::Describe(Fields& fields) {
    fields("shape", _form);
    fields("size", _size);
    fields("vertices", _vertices);
    fields("triangles", _triangles);
    fields("convex", _convex);
    Collider::Describe(fields);
}

void MeshCollider::OnLoaded() {
    Collider::OnLoaded();
    // `BuildShape` indexes `_vertices` unchecked and in steps of three, so it relies on this test.
    const auto isVertex = [this](int index) { return index >= 0 && index < std::ssize(_vertices); };
    if (_triangles.size() % 3 != 0 || !std::ranges::all_of(_triangles, isVertex)) {
        throw ArgumentException("'triangles' must hold three numbers of vertices for each triangle");
    }
}

void MeshCollider::SetForm(Form form, Vector3 size) {
    _form = form;
    Change(_size, size);
}

Shapes::Shape MeshCollider::BuildShape(const Pose& pose) const {
    Shapes::Mesh mesh{.triangles = {}, .convex = _convex || _form != Form::Listed};
    if (_form == Form::Listed) {
        for (std::size_t i = 0; i < _triangles.size(); i += 3) {
            mesh.triangles.push_back(
                {_vertices[_triangles[i]], _vertices[_triangles[i + 1]], _vertices[_triangles[i + 2]]});
        }
    } else {
        mesh.triangles = _form == Form::Wedge ? UnitWedge() : UnitCylinder();
    }
    for (Triangle& triangle : mesh.triangles) {
        for (Vector3* corner : {&triangle.a, &triangle.b, &triangle.c}) {
            *corner = pose.TransformPoint(Scale(*corner, _size));
        }
    }
    return mesh;
}

} // namespace Qel::Platform
