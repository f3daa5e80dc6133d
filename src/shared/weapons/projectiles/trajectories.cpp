/*
 * Computes the next position of a projectile for one tick along a straight, parabolic, staged or
 * homing path. Next returns the position in its step and doesn't store it, whereas changes of
 * velocity and direction go straight to the entity. The direct and parabolic trajectories keep no
 * state and share one instance each. The staged and homing ones remember their progress or target,
 * so each projectile needs its own. Homing first hands its ticks to another trajectory and then
 * steers by itself.
 */
#include "shared/weapons/projectiles/trajectories.h"

#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_components.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// A projectile that has all but stopped keeps its direction.
void Redirect(ClientEntity& projectile, Vector3 velocity) {
    projectile.ReplaceVelocity({velocity});
    // Compares the squared length, and so never normalizes a vector close to zero.
    if (projectile.hasDirection() && LengthSquared(velocity) >= Constants::EpsilonT2) {
        projectile.ReplaceDirection({Normalized(velocity)});
    }
}

} // namespace

AnyRef<ITrajectory> DirectTrajectory::Instance() {
    static DirectTrajectory instance;
    return AnyRef<ITrajectory>::Static(instance);
}

// Moves with the velocity from before gravity acts. At 10 forward, gravity 9.8 and a tick of 0.1,
// the projectile advances 1 without dropping, and the fall of 0.98 shows from the next tick on.
TrajectoryStep DirectTrajectory::Next(const Contexts&, ClientEntity& projectile, float deltaTime) {
    const Vector3 velocity = PhysicsUtils::VelocityOf(projectile);
    const bool sinks =
        projectile.hasGravity() && !FloatUtils::AlmostZero(projectile.gravity().Value, Constants::EpsilonT2);
    if (sinks) {
        projectile.ReplaceVelocity({velocity + Vector3::Down * projectile.gravity().Value * deltaTime});
    }
    return {projectile.position().value + velocity * deltaTime, sinks};
}

AnyRef<ITrajectory> ParabolicTrajectory::Instance() {
    static ParabolicTrajectory instance;
    return AnyRef<ITrajectory>::Static(instance);
}

// Applies gravity before the move, so the same numbers already drop 0.098 in the first tick. It
// touches no entity and hands the new velocity back through the reference, which lets a caller
// step a path ahead of time.
Vector3 ParabolicTrajectory::Next(Vector3 position, float gravity, float deltaTime, Vector3& velocity) {
    velocity += Vector3::Down * gravity * deltaTime;
    return position + velocity * deltaTime;
}

TrajectoryStep ParabolicTrajectory::Next(const Contexts&, ClientEntity& projectile, float deltaTime) {
    Vector3 velocity = projectile.velocity().value;
    const Vector3 position = Next(projectile.position().value, projectile.gravity().Value, deltaTime, velocity);
    Redirect(projectile, velocity);
    return {position, true};
}

// Without a destination the projectile is to land at the height it started from.
DynamicHeightTrajectory::DynamicHeightTrajectory(DynamicHeightTrajectorySettings settings, Vector3 startPosition,
                                                 Maybe<Vector3> destinationPosition)
    : _settings(std::move(settings)), _startHeight(startPosition.y),
      _landingHeight(destinationPosition.GetOrElse(startPosition).y), _lastPosition(startPosition) {}

TrajectoryStep DynamicHeightTrajectory::Next(const Contexts&, ClientEntity& projectile, float deltaTime) {
    const Vector3 position = projectile.position().value;
    const Vector3 velocity = projectile.velocity().value;
    // The exchange stores the new position and yields the old one. Measuring the real movement
    // sideways leaves climbing and falling out of the distances.
    const float flown = Vector3Utils::LateralDistance(std::exchange(_lastPosition, position), position);
    _stageTime += deltaTime;
    _stageDistance += flown;
    _totalDistance += flown;

    // The full speed is spent sideways: a velocity of 4 across and 3 up has length 5, so a tick of
    // 0.1 gives a stride of 0.5. The stages set the height separately.
    const float stride = Length(velocity) * deltaTime;
    const Vector3 ahead = position + Vector3Utils::ToLateralNormalized(velocity) * stride;
    if (_stage == TrajectoryStage::Climb) {
        return {Climb(ahead), true};
    }
    if (_stage == TrajectoryStage::Fly) {
        return {Fly(ahead), true};
    }
    // Once the descent distance is used up, the projectile drops straight down at the same stride.
    return {_stageDistance < _settings.descentDistanceTrigger ? Descend(ahead) : position + Vector3::Down * stride,
            true};
}

Vector3 DynamicHeightTrajectory::Climb(Vector3 ahead) {
    const float progress = InverseLerp(0, _settings.climbTime, _stageTime);
    // `progress` was read before Enter resets the stage time, so this tick still gets the final
    // height of the climb.
    if (progress >= 1) {
        Enter(TrajectoryStage::Fly);
    }
    return ahead.WithY(_startHeight + _settings.climbHeightScale.Evaluate(progress) * _settings.climbHeight);
}

Vector3 DynamicHeightTrajectory::Fly(Vector3 ahead) {
    // Both conditions must hold. The total includes the climb: with a flyMaximumDistance of 100
    // and 30 covered while climbing, 70 remain for level flight.
    if (_stageTime >= _settings.flyMinimalTime && _totalDistance >= _settings.flyMaximumDistance) {
        Enter(TrajectoryStage::Descent);
        _descentStartHeight = ahead.y;
    }
    return ahead;
}

// A scale of 1 keeps the starting height and 0 takes away the whole drop. From 12 down to 2 the
// drop is 10, so a scale of 0.25 gives 12 - 10 + 2.5 = 4.5.
Vector3 DynamicHeightTrajectory::Descend(Vector3 ahead) const {
    const float drop = std::abs(_descentStartHeight - _landingHeight);
    const float scale =
        _settings.descentHeightScale.Evaluate(InverseLerp(0, _settings.descentDistanceTrigger, _stageDistance));
    return ahead.WithY(_descentStartHeight - drop + scale * drop);
}

// The total distance is left alone on purpose, because Fly measures it across stages.
void DynamicHeightTrajectory::Enter(TrajectoryStage stage) {
    _stage = stage;
    _stageTime = 0;
    _stageDistance = 0;
}

HomingTrajectory::HomingTrajectory(const HomingLaunchSettings& settings, Target target,
                                   AnyRef<ITrajectory> originalTrajectory, int aimPointIndex)
    : _settings(settings), _target(target), _originalTrajectory(std::move(originalTrajectory)),
      _aimPointIndex(aimPointIndex) {
    const auto draw = [&] {
        return Random::Shared().NextFloat(-settings.AimPointRadiusDispersion, settings.AimPointRadiusDispersion);
    };
    // Drawn once per projectile, so that it keeps to one spot instead of jittering. The axes are
    // independent: a dispersion of 0.5 allows up to 0.5 on each of them.
    _aimPointOffset = {draw(), draw(), draw()};
}

TrajectoryStep HomingTrajectory::Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) {
    // Steering then takes over from whatever velocity the original trajectory has left on the
    // projectile.
    if (projectile.lifeTime().value <= _settings.OriginalTrajectoryTime) {
        return _originalTrajectory->Next(contexts, projectile, deltaTime);
    }
    Motion flight{projectile.position().value, PhysicsUtils::VelocityOf(projectile)};
    // With no target to steer to, the projectile keeps its velocity and flies on straight.
    if (const auto target = GetTargetPositionAndVelocity(contexts.client())) {
        flight.velocity = Steer(flight, *target, deltaTime);
        Redirect(projectile, flight.velocity);
    }
    return {flight.position + flight.velocity * deltaTime, true};
}

// A fixed point counts as a target at rest. A target entity that no longer exists gives nothing,
// even if its position was known before.
Maybe<HomingTrajectory::Motion> HomingTrajectory::GetTargetPositionAndVelocity(const ClientContext& client) {
    if (const auto* point = std::get_if<Vector3>(&_target)) {
        return Motion{*point + _aimPointOffset, {}};
    }
    const ClientEntity* target = client.FindEntity(std::get<RukEntityId>(_target));
    if (target == nullptr) {
        return {};
    }
    // Falls back to the last known position, at rest, or to nothing if there never was one.
    if (!target->hasAimPointProvider()) {
        return _lastTargetPosition.Map([](Vector3 position) { return Motion{position, {}}; });
    }
    // The remembered position already includes the offset, so the fallback above doesn't add it
    // again.
    _lastTargetPosition = target->aimPointProvider().provider->GetAimPoint(_aimPointIndex).Position() + _aimPointOffset;
    return Motion{*_lastTargetPosition, PhysicsUtils::VelocityOf(*target)};
}

Vector3 HomingTrajectory::Steer(const Motion& projectile, const Motion& target, float deltaTime) const {
    // A far target is led further and turned to more slowly.
    const float farness = InverseLerp(_settings.MinDistancePredict, _settings.MaxDistancePredict,
                                      Distance(projectile.position, target.position));
    // With predict distances of 10 and 50, a target 30 away has a farness of 0.5. If
    // MaxTimePrediction is 0.4, the aim then leads it by 0.2 seconds of its motion, and the turn
    // rate lies halfway between its limits.
    const Vector3 predicted = target.position + target.velocity * (farness * _settings.MaxTimePrediction);
    const float turnRate = Lerp(_settings.MaxRotateSpeed, _settings.MinRotateSpeed, farness);
    // Turns by at most turnRate * deltaTime: a rate of 90 and a tick of 0.1 allow 9.
    const Quaternion heading =
        RotateTowards(Quaternion::LookRotation(projectile.velocity),
                      Quaternion::LookRotation(predicted - projectile.position), turnRate * deltaTime);
    // Only the direction changes; the speed is carried over.
    return heading * Vector3::Forward * Length(projectile.velocity);
}

} // namespace Qel::Lumo::Shared
