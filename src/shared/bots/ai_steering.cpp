/*
 * Ties a path agent to a robot that moves by input. The agent gets its limits from the robot's own
 * movement and capsule, stays off until the robot is grounded, and yields the next corner of its
 * path. A direction in the world is then turned into stick input relative to the sight, or to the
 * view if there is none.
 */
#include "shared/bots/ai_steering.h"

#include "ecs_world/client_entity.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/motion/move_behaviour.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

PathAgent& AiSteering::SetUpAgent(SceneObject& robot, float stoppingDistance, float radiusFactor) {
    // Asked before the agent is added, so that only a new one is disabled. One that another task
    // has already enabled stays enabled.
    const bool isNew = robot.Find<PathAgent>() == nullptr;
    PathAgent& agent = robot.GetOrAdd<PathAgent>();
    if (isNew) {
        agent.SetEnabled(false);
    }
    agent.walker.stoppingDistance = stoppingDistance;
    if (const auto* movement = robot.Find<IAiMoveDataProvider>()) {
        agent.walker.speed = movement->AiMoveSpeed();
        agent.walker.acceleration = movement->AiMoveAcceleration();
        agent.walker.angularSpeed = movement->AiTurnSpeed();
    }
    if (const auto* capsule = robot.Find<CharacterController>()) {
        agent.walker.radius = capsule->Radius() * radiusFactor;
        agent.walker.height = std::max(capsule->Height(), capsule->Radius());
    }
    return agent;
}

bool AiSteering::IsReady(PathAgent& agent, const ClientEntity& bot) {
    // One-way: an enabled agent is not disabled here when the robot leaves the ground again.
    if (!agent.IsEnabled() && bot.hasGrounded()) {
        agent.SetEnabled(true);
    }
    return agent.IsEnabled();
}

Maybe<Vector3> AiSteering::NextCorner(PathAgent& agent) {
    const NavPath& path = agent.Path(CornersRead);
    // The first corner is the start, so a path with fewer than two leads nowhere.
    if (path.status == PathStatus::Invalid || path.corners.size() < 2) {
        return {};
    }
    return path.corners[1];
}

Vector2 AiSteering::GetInputDirection(const ClientEntity& bot, Vector3 direction) {
    const SceneObject& frame = bot.hasSight() ? *bot.sight().transform : bot.view().Controller->Transform();
    const Vector3 local = frame.InverseTransformDirection(direction);
    // Zero cannot be normalised, so it is answered with forward.
    return local == Vector3::Zero ? Vector2::Up : Normalized(local.XZ());
}

} // namespace Qel::Lumo::Shared
