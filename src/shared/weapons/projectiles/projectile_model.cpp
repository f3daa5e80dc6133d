/*
 * Reads and writes the flight components of a projectile entity, and scatters its start. A
 * ProjectileModel holds only a reference, so copies of it change the same entity, which must
 * outlive them. Velocity has to be set before the scatter: RandomizeSpawnProperties does nothing
 * without it and uses its heading for the offset.
 */
#include "shared/weapons/projectiles/projectile_model.h"

#include "ecs_world/client_entity.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/random_service.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/projectile_components.h"

namespace Qel::Lumo::Shared {
namespace {

Vector3 RandomOffset(IRandomService& random, Vector3 velocity, const ProjectileRandomizationSettings& settings) {
    constexpr float Least = Constants::EpsilonT2;
    // Without a radius there is no offset at all, and directionOffset is not used either.
    if (FloatUtils::AlmostZero(settings.radius, Least)) {
        return {};
    }
    const float distance = random.FloatBetween(Least, std::max(settings.radius, Least));
    const float depth = random.FloatBetween(Least, distance);
    const float sine = random.FloatBetween(-1, 1);
    // Depth is drawn no larger than distance, so the root is real. Before the part along the
    // velocity is added, the offset is exactly distance long: distance 5, depth 3 and sine 0.6
    // give across 4 and the offset (3.2, 2.4, 3).
    const float across = std::sqrt(distance * distance - depth * depth);
    const float ahead =
        FloatUtils::AlmostZero(settings.directionOffset, Least) ? 0 : random.FloatBetween(0, settings.directionOffset);
    return Vector3{std::sqrt(1 - sine * sine) * across, sine * across, depth} + Normalized(velocity) * ahead;
}

} // namespace

bool ProjectileModel::IsHitPredictionAllowed() const {
    return !_entity.isDeprecateHitPrediction();
}

Vector3 ProjectileModel::Position() const {
    return _entity.position().value;
}

Vector3 ProjectileModel::Direction() const {
    return _entity.direction().value;
}

Vector3 ProjectileModel::Velocity() const {
    return PhysicsUtils::VelocityOf(_entity);
}

void ProjectileModel::SetVelocity(Vector3 velocity) const {
    EntityUtils::GetOrAdd<VelocityComponent>(_entity).value = velocity;
    // A zero velocity has no heading to give, so a caller that stops a projectile has to write the
    // direction back afterwards.
    EntityUtils::GetOrAdd<DirectionComponent>(_entity).value = Normalized(velocity);
}

float ProjectileModel::MaxPredictionTime() const {
    return _entity.hasMaxPredictionTime() ? _entity.maxPredictionTime().value : 0;
}

void ProjectileModel::SetMaxPredictionTime(float seconds) const {
    // Only a positive limit is stored. For 0 or less the component goes, and MaxPredictionTime
    // then reads 0.
    if (seconds > 0) {
        _entity.ReplaceMaxPredictionTime({seconds});
    } else {
        EntityUtils::SafeRemoveComponent<MaxPredictionTimeComponent>(_entity);
    }
}

void ProjectileModel::SetGravity(float gravity) const {
    _entity.ReplaceGravity({gravity});
}

AnyRef<ITrajectory> ProjectileModel::GetAppliedTrajectory() const {
    return _entity.projectileTrajectory().Trajectory;
}

void ProjectileModel::SetTrajectory(AnyRef<ITrajectory> trajectory) const {
    _entity.ReplaceProjectileTrajectory({std::move(trajectory)});
}

void ProjectileUtils::RandomizeSpawnProperties(IRandomService& random, ProjectileModel projectile,
                                               const ProjectileRandomizationSettings& settings) {
    ClientEntity& entity = projectile.Entity();
    if (!entity.hasVelocity()) {
        return;
    }
    entity.position().value += RandomOffset(random, entity.velocity().value, settings);
    if (!FloatUtils::AlmostEqual(settings.speedScaleUp, settings.speedScaleLow, Constants::EpsilonT2)) {
        // One factor for the whole vector changes the speed but not the heading, so the direction
        // needs no update.
        entity.velocity().value *= random.FloatBetween(settings.speedScaleLow, settings.speedScaleUp);
    }
}

} // namespace Qel::Lumo::Shared
