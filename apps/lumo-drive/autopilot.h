#pragma once

#include <string>
#include <vector>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/input/input_events.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Input;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo {

/// Plays the local player with the keyboard and the mouse: walks to a beacon that its team lacks or else to the nearest
/// enemy, looks at whom it can see, and fires. Robots are chosen as the spawn screen would report it.
class Autopilot final : public Shared::IInputEventsProvider {
public:
    /// `robot` names the robot to drop first, when the drop team has it.
    Autopilot(SceneWorld& world, Shared::Contexts& contexts, std::string robot = {});

    /// Feeds the input of the next frame.
    void Steer();
    void PollEventsTo(Shared::InputContext& input) override;

private:
    const Shared::ServerEntity* Actor() const;
    const Shared::ClientEntity* Robot() const;
    Maybe<Vector3> NearestEnemy(Vector3 from) const;
    Maybe<Vector3> NearestBeaconToTake(Vector3 from) const;
    /// Zero at the goal.
    Vector3 WayTo(Vector3 goal, Vector3 from);
    void Walk(Vector3 way, float viewYaw);
    void Look(Vector3 direction, float viewYaw);
    /// Where to look while no enemy is near: along the way, or around it.
    Vector3 LookingAround(Vector3 way, float viewYaw) const;
    /// The ability button, held for a guide to aim with or tapped for any other ability.
    bool IsAbilityHeld(const Shared::ClientEntity& robot) const;
    /// True for a moment once in that many seconds.
    bool IsTimeFor(float period) const;

    SceneWorld& _world;
    Input& _input;
    Shared::Contexts& _contexts;
    std::vector<Vector3> _corners;
    double _nextSpawnRequest = 0;
    std::string _robot;
};

} // namespace Qel::Lumo
