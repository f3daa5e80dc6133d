#pragma once

#include <memory>
#include <optional>

#include "platform/navigation/nav_mesh.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

/// Gives a map its navigation mesh, baked when the map starts from the solid colliders that stay where they are:
/// those on its `layers` with no `PhysicsBody` above them.
class NavigationSurface final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    /// Baked now, if that has not happened yet.
    const NavMesh& Mesh();

private:
    void OnEnabled() override;
    void OnStart() override { Mesh(); }

    NavMeshSettings _settings;
    LayerMask _layers = LayerMask::Of(0);
    std::unique_ptr<NavMesh> _mesh;
};

/// The polygon of a mesh that a walker was found on last.
struct Underfoot {
    const NavMesh* mesh = nullptr;
    unsigned polygon = 0;
};

/// A world's navigation queries, answered by the surface that was enabled last. Without one they find nothing.
class Navigation {
public:
    /// The nearest point of the mesh, if it lies within `radius`.
    std::optional<Vector3> NearestPoint(Vector3 point, float radius) const;
    bool Supports(Vector3 position) const;
    /// The same, keeping what makes the next answer cheap in `underfoot`, which starts empty.
    bool Supports(Vector3 position, Underfoot& underfoot) const;
    NavPath FindPath(Vector3 from, Vector3 to, std::size_t mostCorners = WholePath) const;

private:
    friend class NavigationSurface;

    const NavMesh* Mesh() const;

    Ref<NavigationSurface> _surface;
};

/// Plans the way of its object to a destination, and never moves it. A disabled agent is off the mesh and has no path.
class PathAgent final : public SceneComponent {
public:
    /// What the agent's user knows of the walker and wants to read back. Planning does not depend on it.
    struct Walker {
        float speed = 5;
        float acceleration = 2.5F;
        float angularSpeed = 180; ///< Degrees a second.
        float stoppingDistance = 0;
        float radius = 0.5F;
        float height = 2;
        Vector3 velocity;
    };

    Walker walker;

    /// Where paths start: what was set in this frame, or else the object's position.
    Vector3 Position() const;
    void SetPosition(Vector3 position);

    bool IsOnMesh() const;

    /// Returns whether there is a path, which can be read at once. A user that reads only the first `corners`
    /// corners of the path may say so, and the path is then pulled no further.
    bool SetDestination(Vector3 destination, std::size_t corners = WholePath);
    void ClearDestination();

    /// From the current position: planned anew when the agent has moved, or when more corners are wanted than the
    /// path was cut at.
    const NavPath& Path(std::size_t corners = WholePath);
    PathStatus Status() { return Path().status; }
    const std::vector<Vector3>& Corners() { return Path().corners; }

    /// Along the path; 0 without one.
    float RemainingDistance() { return Path().Length(); }

private:
    void OnDisabled() override { ClearDestination(); }

    Vector3 _position;
    std::int64_t _positionFrame = -1;
    std::optional<Vector3> _destination;
    std::optional<Vector3> _plannedFrom;
    NavPath _path;
    std::size_t _pathCorners = WholePath; ///< At most, as it was planned.
    mutable Underfoot _underfoot;
};

} // namespace Qel::Platform
