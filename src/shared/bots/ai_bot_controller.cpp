/*
 * Walks a bot between random points near the beacons and fires at an enemy that it sees. Each
 * UpdateAi settles first whether there is a path to follow, then turns and moves the robot, and
 * deals with shooting last, so an enemy's look target replaces that of the path. Nothing happens
 * until EnableAi has made the path agent. A target found in one tick turns a towerless body only
 * from the next, since steering runs before the search.
 */
#include "shared/bots/ai_bot_controller.h"

#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_steering.h"
#include "shared/bots/target_resolvers.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

/// Seconds before a new path is judged.
constexpr float WaypointFindTimeout = 2;
/// Seconds between searches for a target, and from finding one to the first shot.
constexpr float TargetFindTimeout = 1;
constexpr float AttackTimeout = 1;
constexpr float AimPointForwardDistance = 100;

/// Lowers a timer that is still running, and tells whether it was.
bool IsWaiting(float& timer, float time) {
    // The call that uses up the timer still returns true: 0.05 left and a step of 0.1 give -0.05
    // and true, and the next call gives false.
    const bool wasRunning = timer > 0;
    timer -= wasRunning ? time : 0;
    return wasRunning;
}

} // namespace

void AiBotController::Describe(Fields& fields) {
    fields("seekDistance", _seekDistance);
    fields("waypointDistance", _waypointDistance);
    fields("waypointOffsetRadius", _waypointOffsetRadius);
    fields("minStopTime", _minStopTime);
    fields("maxStopTime", _maxStopTime);
}

void AiBotController::EnableAi() {
    if (!_pathAgent && _setup.Entity->hasView()) {
        SceneObject& robot = _setup.Entity->view().Controller->Transform();
        Object().SetName("AiBotMoveController_" + robot.Name());
        _pathAgent = AiSteering::SetUpAgent(robot, _waypointDistance, 1);
    }
}

void AiBotController::DisableAi() {
    if (PathAgent* agent = std::exchange(_pathAgent, nullptr).Get()) {
        agent->Destroy();
    }
}

void AiBotController::UpdateAi(float time) {
    if (!_pathAgent || !AiSteering::IsReady(*_pathAgent, *_setup.Entity)) {
        return;
    }
    if (CheckForNextWayPoint(time)) {
        UpdateState(time);
    } else {
        InputUtils::SetInputMoveDirection(*_setup.Entity, Vector2::Zero);
    }
    UpdateFire(time);
}

bool AiBotController::CheckForNextWayPoint(float time) {
    // For two seconds after a new destination the path counts as good, whatever distance the agent
    // reports. The timer has to come first, as a later operand may be skipped and it would then
    // stand still.
    if (IsWaiting(_findWaypointTimeout, time) ||
        (_pathAgent->RemainingDistance() >= _waypointDistance && _pathAgent->Status() != PathStatus::Invalid)) {
        return true;
    }
    // The pause runs down only here, on the mesh and after arrival or a failed path, so walking
    // time does not use it up.
    const Maybe<Vector3> point =
        _pathAgent->IsOnMesh() && !IsWaiting(_stopTimer, time) ? GetRandomPoint() : std::nullopt;
    if (point) {
        _pathAgent->SetDestination(*point);
        _findWaypointTimeout = WaypointFindTimeout;
        _stopTimer = Random::Shared().NextFloat(_minStopTime, _maxStopTime);
    }
    return point.HasValue();
}

Maybe<Vector3> AiBotController::GetRandomPoint() {
    const auto beacons = _setup.Contexts->meta().GetGroup(MetaMatcher::Beacon).GetEntities();
    const auto count = static_cast<int>(beacons.size());
    if (count == 0) {
        return {};
    }
    const int drawn = Random::Shared().Next(count);
    // The same beacon is not taken twice running: with 3 beacons and 2 as the last index, a draw
    // of 2 becomes (2 + 1) % 3 = 0. A lone beacon gives 0 again.
    _lastIndex = drawn != _lastIndex ? drawn : (drawn + 1) % count;
    return beacons[_lastIndex]->position().value +
           Quaternion::Euler(0, Random::Shared().NextFloat(0, 360), 0) * Vector3::Forward * _waypointOffsetRadius;
}

void AiBotController::UpdateState(float time) {
    const Maybe<Vector3> corner = AiSteering::NextCorner(*_pathAgent);
    if (!corner) {
        return;
    }
    ClientEntity& bot = *_setup.Entity;
    SceneObject& robot = _pathAgent->Object();

    // A robot without a tower aims with its whole body.
    const Vector3 facing = (_target && !bot.hasTower() ? _target->position().value : *corner) - robot.Position();
    const Vector3 angles = robot.EulerAngles();
    // Yaw is counted from the z axis, so facing (1, 0, 0) gives 90 degrees; pitch and roll stay as
    // they are.
    robot.SetEulerAngles(angles.WithY(MoveTowardsAngle(angles.y, std::atan2(facing.x, facing.z) * DegreesPerRadian,
                                                       _pathAgent->walker.angularSpeed * time)));

    InputUtils::SetInputMoveDirection(bot, AiSteering::GetInputDirection(bot, *corner - robot.Position()));
    AimUtils::SetAimPoint(bot, _setup.Contexts->client(), robot.Position() + robot.Forward() * AimPointForwardDistance);
    bot.ReplaceAiLookTarget({*corner});
    if (bot.hasVelocity()) {
        _pathAgent->walker.velocity = bot.velocity().value;
    }
}

void AiBotController::UpdateFire(float time) {
    ClientEntity& bot = *_setup.Entity;
    const bool canAttack = _target && _target->hasView() && Sees(bot, _target->entityIdentity().value) &&
                           AiCompanion::IsAlive(_target->view().Controller->Transform()) &&
                           Distance(bot.position().value, _target->position().value) <= _seekDistance;
    if (canAttack) {
        AimAtVisiblePoint(bot, _setup.Contexts->client(), *_target);
        // Only the countdown matters here, so the result is dropped. It runs just while the target
        // can be attacked, and the search timer meanwhile stands still, so after a loss the next
        // search is about a second away.
        IsWaiting(_attackTimeout, time);
        bot.ReplaceAiLookTarget({_target->position().value});
    } else {
        UpdateTargets(time);
    }
    InputUtils::SetInputFire(bot, canAttack && _attackTimeout <= 0);
}

void AiBotController::UpdateTargets(float time) {
    // Dropped even while the search has to wait, so that the body does not keep facing a lost
    // target.
    _target = nullptr;
    if (IsWaiting(_findTargetTimeout, time)) {
        return;
    }
    _findTargetTimeout = TargetFindTimeout;
    _attackTimeout = AttackTimeout;
    _target = FindVisibleEnemy(*_setup.Contexts, *_setup.Entity, _seekDistance);
    if (_target) {
        AimUtils::SetAimPoint(*_setup.Entity, _setup.Contexts->client(), MainAimPoint(*_target));
    }
}

} // namespace Qel::Lumo::Shared
