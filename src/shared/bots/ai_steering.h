#pragma once

#include "ecs_world/fwd.h"
#include "platform/navigation/navigation.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// How bots walk: a path agent plans, and the robot follows by its move input, as it would a player's stick.
namespace AiSteering {

/// The agent on the robot's view, which is added if need be. It is disabled until the robot stands on the ground.
PathAgent& SetUpAgent(SceneObject& robot, float stoppingDistance, float radiusFactor);
/// Enables the agent once the robot has landed, and tells whether it is enabled.
bool IsReady(PathAgent& agent, const ClientEntity& bot);
/// What a bot walking a path reads of it: the start and the corner that it walks to.
constexpr std::size_t CornersRead = 2;
/// None without a usable path.
Maybe<Vector3> NextCorner(PathAgent& agent);
/// The input that moves the bot along a direction of the world. Input is read in the frame of the sight.
Vector2 GetInputDirection(const ClientEntity& bot, Vector3 direction);

} // namespace AiSteering

} // namespace Qel::Lumo::Shared
