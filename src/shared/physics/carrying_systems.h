#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

/// Poses the map's moving objects and carries the bodies that ride them, turning with an object that turns.
class PhysicsMoveDynamicEnvironmentSystem final : public IExecuteSystem {
public:
    explicit PhysicsMoveDynamicEnvironmentSystem(Contexts& contexts);
    void Execute() override;

private:
    /// A rider, and its place on its carrier before that moved.
    struct MoveHolder {
        ClientEntity* rider;
        const SceneObject* carrier;
        Vector3 localPosition;
    };

    void UpdateDynamicEnvironmentLinks();
    /// False when the body is in no snap volume. Of several, the last takes it.
    bool LinkToPlatform(ClientEntity& body) const;
    void SaveLinkedObjectsPositions();
    void MoveDynamicObjects();
    void MoveLinkedObjects();

    ClientContext& _client;
    Group<ClientEntity>& _dynamicEnvironment;
    Group<ClientEntity>& _localBodies;
    Group<ClientEntity>& _extrapolatedBodies;
    std::vector<MoveHolder> _moves;
};

/// Keeps an effect at the object that it follows, such as a muzzle. It stays where it is once that object is gone.
class ObjectFollowingSystem final : public IExecuteSystem {
public:
    explicit ObjectFollowingSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ClientEntity>& _followers;
};

} // namespace Qel::Lumo::Shared
