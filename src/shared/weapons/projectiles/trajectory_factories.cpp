/*
 * Aims new projectiles and chooses how they fly. CreateTrajectoryFactory turns the selected
 * settings into a factory, and the factory's ApplyProjectileTrajectory writes a trajectory into
 * the projectile, with a velocity and gravity where that kind of flight needs them. The helpers in
 * the unnamed namespace decide whether a target is to be led and where the projectile would meet
 * it. When they find no meeting point, the launch keeps the aim it had.
 */
#include "shared/weapons/projectiles/trajectory_factories.h"

#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/weapons/projectile_components.h"

namespace Qel::Lumo::Shared {
namespace {

// The range is symmetric around zero and in the caller's unit: a limit of 2 gives -2 to 2, in
// degrees for the ballistic angles and in distance for the other settings.
float Deviation(float limit) {
    return Random::Shared().NextFloat(-limit, limit);
}

const ClientEntity* FindTarget(const Contexts& contexts, const Maybe<AimTargetComponent>& target) {
    return target ? contexts.client().FindEntity(target->id) : nullptr;
}

/// Null unless the projectile is to lead its target.
const ClientEntity* FindTargetToLead(const Contexts& contexts, ProjectileModel projectile,
                                     const Maybe<AimTargetComponent>& target) {
    // Null also covers a target entity that the client does not have, so callers need to test only
    // the pointer. A non-null result implies that the target component is set, which lets them
    // dereference it.
    return target && target->aimZone == AimZoneKind::Predictive && projectile.IsHitPredictionAllowed()
               ? FindTarget(contexts, target)
               : nullptr;
}

// Interception is solved for one speed, so a projectile whose speed changes gets its average over
// the way to the target's present position. Callers pass the constant speed that suits their path:
// the full speed for a straight shot, the ground speed for a ballistic throw.
float AverageSpeedTo(const ClientEntity& target, ProjectileModel projectile, float constantSpeed) {
    const ClientEntity& entity = projectile.Entity();
    return entity.hasProjectileDynamicSpeed()
               ? MathUtils::CalcAverageSpeed(projectile.Position(), target.position().value,
                                             entity.projectileDynamicSpeed())
               : constantSpeed;
}

// Callers use the result as the meeting point, not as a direction: ApplyPrediction subtracts the
// projectile's position from it. It is empty when no meeting is found, and then the caller's
// earlier aim stands.
Maybe<Vector3> Intercept(const ClientEntity& target, Vector3 targetPoint, ProjectileModel projectile, float speed) {
    return MathUtils::InterceptDirection(targetPoint, projectile.Position(), PhysicsUtils::VelocityOf(target), speed,
                                         projectile.MaxPredictionTime());
}

/// Turns a straight shot to where it meets its target.
void ApplyPrediction(const Contexts& contexts, ProjectileModel projectile, const Maybe<AimTargetComponent>& aimTarget) {
    const ClientEntity* target = FindTargetToLead(contexts, projectile, aimTarget);
    if (target == nullptr) {
        return;
    }
    const float speed = AverageSpeedTo(*target, projectile, projectile.Speed());
    if (const auto meeting = Intercept(*target, AimUtils::GetTargetAimPoint(contexts.client(), *target, *aimTarget),
                                       projectile, speed)) {
        // The velocity gets the same speed that the meeting was worked out with, so that both
        // arrive there together.
        projectile.SetVelocity(Normalized(*meeting - projectile.Position()) * speed);
    }
}

} // namespace

std::unique_ptr<ITrajectoryFactory> CreateTrajectoryFactory(const ProjectileTrajectorySettingsContainer& settings) {
    switch (settings.selected) {
        using enum ProjectileTrajectorySettingsContainer::Key;
    case DirectKey:
        return std::make_unique<DirectTrajectoryFactory>();
    case BallisticKey:
        return std::make_unique<BallisticTrajectoryFactory>(settings.ballistic);
    case GravityKey:
        return std::make_unique<GravityTrajectoryFactory>(settings.gravity);
    case DynamicHeightKey:
        return std::make_unique<DynamicHeightTrajectoryFactory>(settings.dynamicHeight);
    case ParabolicKey:
        return std::make_unique<ParabolicTrajectoryFactory>(settings.parabolic);
    }
    // Each Key returns above, so this is reached only when selected holds a value outside the
    // enum.
    throw LumoException(Format("Unexpected trajectory settings: {0}", settings.selected));
}

TrajectoryResult DirectTrajectoryFactory::ApplyProjectileTrajectory(const Contexts& contexts,
                                                                    ProjectileModel projectile, Vector3,
                                                                    const Maybe<AimTargetComponent>& target) const {
    // The aim point is not used: without a target to lead, the projectile keeps the velocity it
    // came with.
    ApplyPrediction(contexts, projectile, target);
    projectile.SetTrajectory(DirectTrajectory::Instance());
    return {};
}

TrajectoryResult GravityTrajectoryFactory::ApplyProjectileTrajectory(const Contexts& contexts,
                                                                     ProjectileModel projectile, Vector3 aimPoint,
                                                                     const Maybe<AimTargetComponent>& target) const {
    // DirectTrajectory applies the projectile's gravity after each step, so setting it is all that
    // sets this launch apart from a direct one. The lead is worked out as for a straight line,
    // without allowing for the drop.
    projectile.SetGravity(_settings.gravity);
    return DirectTrajectoryFactory().ApplyProjectileTrajectory(contexts, projectile, aimPoint, target);
}

float BallisticTrajectoryFactory::GetInitialAngle(float speed, Vector3 source, Vector3 destination) const {
    const float distance = Vector3Utils::LateralDistance(source, destination);
    const float gravity = _settings.gravitation;
    const float sqrSpeed = speed * speed;
    // This is the part under the root in the formula for a throw's angle. It is negative when the
    // speed is too low to reach the destination, and the root is then NaN.
    const float discriminant =
        sqrSpeed * sqrSpeed - gravity * (2 * sqrSpeed * (destination.y - source.y) + gravity * distance * distance);
    // Subtracting the root picks the flatter of the two solutions. With speed 20, gravity 9.8 and
    // a level target 20 away, the root is about 348.7, so atan(51.3 / 196) gives about 14.7
    // degrees.
    const float angle = std::atan((sqrSpeed - std::sqrt(discriminant)) / (gravity * distance)) * DegreesPerRadian;
    // The NaN of an unreachable destination must be caught before the clamp, which could not turn
    // it into a usable angle.
    return std::isnan(angle) ? _settings.upAngle : Clamp(angle, _settings.downAngle, _settings.upAngle);
}

TrajectoryResult BallisticTrajectoryFactory::ApplyProjectileTrajectory(const Contexts& contexts,
                                                                       ProjectileModel projectile, Vector3 aimPoint,
                                                                       const Maybe<AimTargetComponent>& target) const {
    const float speed = projectile.Speed();
    const Vector3 source = projectile.Position();
    // The deviation is added after GetInitialAngle has clamped, so the final angle can pass a
    // limit by up to verticalAngleDeviation. Cosine and sine split the speed into ground and
    // upward parts without changing its total: speed 20 at 30 degrees gives about 17.3 along the
    // ground and 10 up.
    const auto velocityTowards = [&](Vector3 destination) {
        const float angle =
            (GetInitialAngle(speed, source, destination) + Deviation(_settings.verticalAngleDeviation)) *
            RadiansPerDegree;
        return (Vector3Utils::ToLateralNormalized(destination - source) * std::cos(angle) +
                Vector3::Up * std::sin(angle)) *
               speed;
    };

    const ClientEntity* led = FindTargetToLead(contexts, projectile, target);
    // A target to be led that has no aim point provider is handled like no lead at all: the throw
    // goes to the given aim point.
    const bool isPredicted = led != nullptr && led->hasAimPointProvider();
    const Vector3 destination = isPredicted ? AimUtils::GetTargetAimPoint(contexts.client(), *led, *target) : aimPoint;
    Vector3 velocity = velocityTowards(destination);
    if (isPredicted) {
        // The first throw is needed for its ground speed, as only that part closes the distance.
        // At 60 degrees a speed of 20 covers just 10 along the ground, so the meeting lies further
        // along the target's path than the full speed would suggest.
        if (const auto meeting =
                Intercept(*led, destination, projectile, AverageSpeedTo(*led, projectile, Length(velocity.XZ())))) {
            // The throw is worked out afresh for the meeting point with a newly drawn vertical
            // deviation, so the two draws do not add up.
            velocity = velocityTowards(*meeting);
            // Turning around the vertical axis changes the heading but keeps the elevation and the
            // speed.
            velocity = Quaternion::AngleAxis(Deviation(_settings.horizontalAngleDeviation), Vector3::Up) * velocity;
        }
    }

    projectile.SetTrajectory(ParabolicTrajectory::Instance());
    projectile.SetVelocity(velocity);
    // This must be the gravitation that GetInitialAngle reckoned with, or the arc would not pass
    // through the destination.
    projectile.SetGravity(_settings.gravitation);
    return {.VerticalDeviationApplied = isPredicted};
}

TrajectoryResult ParabolicTrajectoryFactory::ApplyProjectileTrajectory(const Contexts& contexts,
                                                                       ProjectileModel projectile, Vector3 aimPoint,
                                                                       const Maybe<AimTargetComponent>& target) const {
    projectile.SetTrajectory(ParabolicTrajectory::Instance());
    // The launch below is solved once for a single speed.
    if (projectile.Entity().hasProjectileDynamicSpeed()) {
        throw LumoException("Parabolic trajectory doesn't work with dynamic speed");
    }
    const Vector3 source = projectile.Position();
    const ClientEntity* entity = FindTarget(contexts, target);
    // A target that is found replaces the aim point with its entity's position, even when it is
    // not to be led.
    Vector3 destination = entity != nullptr ? entity->position().value : aimPoint;
    if (const ClientEntity* led = FindTargetToLead(contexts, projectile, target)) {
        destination = Intercept(*led, destination, projectile, projectile.Speed()).GetOrElse(destination);
    }

    // The deviation comes after the clamp, so the distance may leave the limits slightly. It feeds
    // only the arc's height; the destination stays exact.
    const float distance = Clamp(Distance(source, destination), _settings.minDistance, _settings.maxDistance) +
                           Deviation(_settings.distanceDeviation);
    // The limits are passed in reverse, so that near targets get high arcs. With distances 5 to 25
    // and heights 1 to 4, a distance of 10 gives 0.75 and an arc of 3.25.
    const float arc = Lerp(_settings.minHeight, _settings.maxHeight,
                           InverseLerp(_settings.maxDistance, _settings.minDistance, distance));
    // The peak is measured from the higher end, so the path rises above both ends. Gravity comes
    // out of the solution, not the settings, and must be stored with the velocity it belongs to.
    // Without a solution, a default Launch supplies both.
    const auto launch = ParabolicTrajectoryUtils::CalcVelocityAndGravity(source, destination, projectile.Speed(),
                                                                         std::max(source.y, destination.y) + arc)
                            .GetOrElse(ParabolicTrajectoryUtils::Launch{});
    projectile.SetVelocity(launch.startVelocity);
    projectile.SetGravity(launch.gravity);
    return {.VerticalDeviationApplied = true};
}

TrajectoryResult
DynamicHeightTrajectoryFactory::ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3,
                                                          const Maybe<AimTargetComponent>& target) const {
    const Vector3 source = projectile.Position();
    DynamicHeightTrajectorySettings flight = _settings;
    Maybe<Vector3> destination;
    if (const ClientEntity* entity = FindTarget(contexts, target)) {
        // Only the target's distance and height are used. The destination lies that far along the
        // projectile's own heading, so the launch does not turn towards the target.
        const float distance = Vector3Utils::LateralDistance(source, entity->position().value);
        destination = (source + Vector3Utils::ToLateralNormalized(projectile.Direction()) * distance)
                          .WithY(entity->position().value.y);
        // Level flight must stop early enough to leave room for the descent: with a target 40 away
        // and a trigger of 10, a limit of 100 becomes 30.
        flight.flyMaximumDistance = std::min(flight.flyMaximumDistance, distance - flight.descentDistanceTrigger);
    }
    // This comes after the limit is fitted to the target, so the deviation also shifts where a
    // targeted flight begins to descend.
    flight.flyMaximumDistance += Deviation(flight.distanceDeviation);
    // This trajectory keeps its stage and distances as it flies, so each projectile needs its own,
    // unlike the shared instances of the direct and parabolic ones.
    projectile.SetTrajectory(std::make_shared<DynamicHeightTrajectory>(std::move(flight), source, destination));
    return {.VerticalDeviationApplied = true};
}

} // namespace Qel::Lumo::Shared
