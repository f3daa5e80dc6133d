#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Client {

/// Prepares what comes with the map: the win rule of a mode with beacons, for the room too, and the training dummies.
class LoadMapSystem final : public IInitializeSystem {
public:
    LoadMapSystem(Contexts& contexts, SceneWorld& world) : _contexts(contexts), _world(world) {}
    void Initialize() override;

private:
    void LoadBeaconRushSettings() const;
    void LoadDummies() const;

    Contexts& _contexts;
    SceneWorld& _world;
};

} // namespace Qel::Lumo::Client
