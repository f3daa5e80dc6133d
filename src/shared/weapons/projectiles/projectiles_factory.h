/*
 * Declares the factory that turns one settings object into launched projectiles and muzzle
 * flashes. The constructor derives all members from the settings, and the creating calls only read
 * them; what changes from call to call arrives through ProjectileServices and the shot.
 */
#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"
#include "shared/weapons/projectiles/trajectory_factories.h"

namespace Qel::Lumo::Shared {

/// Makes the projectiles that one settings file describes.
class ProjectilesFactory final : public IProjectileFactory {
public:
    explicit ProjectilesFactory(std::shared_ptr<const ProjectileSettings> settings);

    ClientEntity& CreateProjectile(ProjectileServices& services, const Shot& shot, const ProjectileSpawnInfo& spawnInfo,
                                   std::uint32_t number) override;
    void CreateMuzzle(ProjectileServices& services, const Shot& shot) override;

private:
    TrajectoryResult Launch(const Contexts& contexts, ProjectileModel projectile, const WeaponBalanceComponent& balance,
                            const ProjectileSpawnInfo& spawnInfo) const;
    void SetVelocity(ProjectileModel projectile, Vector3 direction, const WeaponBalanceComponent& balance) const;
    void SetProjectileShootingCapabilities(ProjectileServices& services, const ClientEntity& projectile) const;

    // Must stay the first member: the initializers of the next two read it, and members are
    // initialized in order of declaration. Shooting processes share its ownership, so it can
    // outlive the factory.
    std::shared_ptr<const ProjectileSettings> _settings;
    std::shared_ptr<const HitDescription> _hitRules;
    // When absent, projectiles get no volume component.
    Maybe<ProjectileVolumeSettings> _projectileVolume;
    std::unique_ptr<ITrajectoryFactory> _projectileBaseTrajectoryFactory;
};

} // namespace Qel::Lumo::Shared
