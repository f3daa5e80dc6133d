/*
 * Bakes a walkable mesh from a map's unmoving solids and plans paths for agents across it. An
 * agent asks the world's `Navigation`, which passes the question to the mesh of the surface that
 * it holds, and the first question may itself trigger the bake. Results are kept at both ends: the
 * surface keeps its mesh, and an agent keeps its path until its position, its destination or the
 * number of corners wanted calls for another.
 */
#include "platform/navigation/navigation.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

void NavigationSurface::Describe(Fields& fields) {
    fields("agentRadius", _settings.agentRadius);
    fields("agentHeight", _settings.agentHeight);
    fields("maxClimb", _settings.maxClimb);
    fields("maxSlope", _settings.maxSlope);
    fields("cellSize", _settings.cellSize);
    fields("cellHeight", _settings.cellHeight);
    fields("center", _settings.region.center);
    fields("extents", _settings.region.extents);
    fields("layers", _layers);
}

// Once baked, the mesh stays as it is: later changes to the settings or the colliders don't reach
// it.
const NavMesh& NavigationSurface::Mesh() {
    if (_mesh == nullptr) {
        std::vector<const Shapes::Shape*> solids;
        for (const Collider* collider :
             World().Get<PhysicsWorld>().CollidersNear(_settings.region, _layers, Triggers::Ignore)) {
            const SceneObject& object = collider->Object();
            // What hangs below a body or a character controller can move away, and would leave a
            // hole or a step in the baked ground.
            if (object.FindInParents<PhysicsBody>() == nullptr &&
                object.FindInParents<CharacterController>() == nullptr) {
                solids.push_back(&collider->WorldShape());
            }
        }
        _mesh = std::make_unique<NavMesh>(solids, _settings);
    }
    return *_mesh;
}

void NavigationSurface::OnEnabled() {
    World().Get<Navigation>()._surface = this;
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point, float radius) const {
    return Mesh() != nullptr ? Mesh()->NearestPoint(point, radius) : std::nullopt;
}

bool Navigation::Supports(Vector3 position) const {
    return Mesh() != nullptr && Mesh()->Supports(position);
}

bool Navigation::Supports(Vector3 position, Underfoot& underfoot) const {
    const NavMesh* mesh = Mesh();
    if (mesh == nullptr) {
        return false;
    }
    // A polygon's number means something only in the mesh that gave it, so another mesh starts
    // again from 0.
    if (underfoot.mesh != mesh) {
        underfoot = {mesh, 0};
    }
    return mesh->Supports(position, underfoot.polygon);
}

NavPath Navigation::FindPath(Vector3 from, Vector3 to, std::size_t mostCorners) const {
    return Mesh() != nullptr ? Mesh()->FindPath(from, to, mostCorners) : NavPath{};
}

const NavMesh* Navigation::Mesh() const {
    return _surface && _surface->IsRunning() ? &_surface->Mesh() : nullptr;
}

Vector3 PathAgent::Position() const {
    // A set position lapses with its frame: one set in frame 7 is ignored in frame 8.
    return _positionFrame == Time().frame ? _position : Object().Position();
}

void PathAgent::SetPosition(Vector3 position) {
    _position = position;
    _positionFrame = Time().frame;
}

bool PathAgent::IsOnMesh() const {
    return IsRunning() && World().Get<Navigation>().Supports(Position(), _underfoot);
}

bool PathAgent::SetDestination(Vector3 destination, std::size_t corners) {
    // The same destination from the same place has the same path, which bots ask for while they wait.
    const bool planned = IsRunning() && _destination && Identical(*_destination, destination) && _plannedFrom &&
                         Identical(*_plannedFrom, Position());
    if (!planned) {
        ClearDestination();
        if (IsRunning()) {
            _destination = destination;
        }
    }
    // A partial path counts as success too.
    return Path(corners).status != PathStatus::Invalid;
}

void PathAgent::ClearDestination() {
    _destination.reset();
    _plannedFrom.reset();
    _path = {};
}

const NavPath& PathAgent::Path(std::size_t corners) {
    // A path with fewer corners than its limit is whole. Planned at 4 with 3 found, it also serves
    // a request for 10; with 4 found it may go on, so it is planned anew.
    const bool wasCut = corners > _pathCorners && _path.corners.size() >= _pathCorners;
    if (_destination && (_plannedFrom != Position() || wasCut)) {
        _plannedFrom = Position();
        _pathCorners = corners;
        _path = World().Get<Navigation>().FindPath(Position(), *_destination, corners);
    }
    return _path;
}

} // namespace Qel::Platform
