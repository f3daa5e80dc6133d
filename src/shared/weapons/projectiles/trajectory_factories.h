/*
 * Declares the launch strategies, one for each kind of trajectory settings. A caller gets one from
 * CreateTrajectoryFactory and applies it to each new projectile through the common interface. The
 * factories keep their settings by value and launch through a const method, so a launch leaves
 * nothing behind in the factory and one factory can serve many projectiles.
 */
#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/projectiles/projectile_model.h"
#include "shared/weapons/projectiles/trajectories.h"

namespace Qel::Lumo::Shared {

/// Launches a new projectile, which has its position and its speed: aims it, leading the target where it may, and gives
/// it its trajectory.
class ITrajectoryFactory {
public:
    // Needed because CreateTrajectoryFactory hands out derived factories that are deleted through
    // this base.
    virtual ~ITrajectoryFactory() = default;

    // An empty target is allowed: the launch then relies on the aim point or on the projectile's
    // own heading, depending on the factory. The caller should pass the result on, as it tells
    // which axes must not be given a second deviation.
    virtual TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                                       Vector3 aimPoint,
                                                       const Maybe<AimTargetComponent>& target) const = 0;
};

// The caller owns the factory, which copies the settings it needs, so the container need not
// outlive it. It throws for an unknown key and does not return null.
std::unique_ptr<ITrajectoryFactory> CreateTrajectoryFactory(const ProjectileTrajectorySettingsContainer& settings);

// It has no settings, so GravityTrajectoryFactory can create one on the spot and delegate to it.
class DirectTrajectoryFactory final : public ITrajectoryFactory {
public:
    TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3 aimPoint,
                                               const Maybe<AimTargetComponent>& target) const override;
};

class GravityTrajectoryFactory final : public ITrajectoryFactory {
public:
    // The copy keeps the factory independent of the container that the settings came from.
    explicit GravityTrajectoryFactory(const GravityTrajectorySettings& settings) : _settings(settings) {}

    TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3 aimPoint,
                                               const Maybe<AimTargetComponent>& target) const override;

private:
    GravityTrajectorySettings _settings;
};

class BallisticTrajectoryFactory final : public ITrajectoryFactory {
public:
    explicit BallisticTrajectoryFactory(const BallisticTrajectorySettings& settings) : _settings(settings) {}

    TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3 aimPoint,
                                               const Maybe<AimTargetComponent>& target) const override;

    /// The elevation in degrees, within the settings' limits; the steepest for a destination out of reach.
    float GetInitialAngle(float speed, Vector3 source, Vector3 destination) const;

private:
    BallisticTrajectorySettings _settings;
};

/// Throws for a projectile whose speed changes.
class ParabolicTrajectoryFactory final : public ITrajectoryFactory {
public:
    explicit ParabolicTrajectoryFactory(const ParabolicTrajectorySettings& settings) : _settings(settings) {}

    TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3 aimPoint,
                                               const Maybe<AimTargetComponent>& target) const override;

private:
    ParabolicTrajectorySettings _settings;
};

class DynamicHeightTrajectoryFactory final : public ITrajectoryFactory {
public:
    // Taken by value and moved, since these settings carry two curves.
    explicit DynamicHeightTrajectoryFactory(DynamicHeightTrajectorySettings settings)
        : _settings(std::move(settings)) {}

    TrajectoryResult ApplyProjectileTrajectory(const Contexts& contexts, ProjectileModel projectile, Vector3 aimPoint,
                                               const Maybe<AimTargetComponent>& target) const override;

private:
    // A template for every launch: each one copies it and fits the flight distance to its own
    // target, so it must stay unchanged.
    DynamicHeightTrajectorySettings _settings;
};

} // namespace Qel::Lumo::Shared
