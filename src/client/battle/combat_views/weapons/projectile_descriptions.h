#pragma once

#include "ecs_world/fwd.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"
#include "shared/weapons/projectiles/trajectory_factories.h"
#include "shared/weapons/weapon_balance.h"

namespace Qel::Lumo::Shared {
class IProjectileHitAction;
}

namespace Qel::Lumo::Client {

class WeaponViewController;

/// Makes the projectiles of the weapon whose root it is on, from the settings components beside it. Unlike a settings
/// file, it can draw them as particles.
class ProjectileDescriptionBase : public SceneComponent, public IProjectileFactory {
public:
    void Describe(Fields& fields) override;

    /// Puts its speed and life into a balance, where the weapon's attributes do not override them.
    virtual void ApplyTo(WeaponBalanceComponent& balance, const WeaponAttributes& attributes) const;
    /// The balance's speed in metres a second: the table's "ProjectileSpeed", or else the template's.
    virtual Model::AttributeValueDefinition<float> SpeedAttr() const = 0;

    ClientEntity& CreateProjectile(ProjectileServices& services, const Shot& shot, const ProjectileSpawnInfo& spawnInfo,
                                   std::uint32_t number) final;
    void CreateMuzzle(ProjectileServices& services, const Shot& shot) final;

protected:
    virtual TrajectoryResult SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                           const WeaponBalanceComponent& balance,
                                           const ProjectileSpawnInfo& spawnInfo) const;

private:
    /// What is found on the template for the first projectile, and kept.
    struct Kit {
        const WeaponViewController* weapon;
        std::shared_ptr<const HitDescription> hitRules;
        std::unique_ptr<ITrajectoryFactory> trajectoryFactory;
        Maybe<ProjectileVolumeSettings> volume;
        Ref<IProjectileHitAction> hitAction;
        bool isHitPredictionDeprecated;
    };

    Kit GatherKit(const WeaponBalanceComponent& balance) const;
    void AddLook(ProjectileServices& services, ClientEntity& projectile) const;
    void AddDynamicSpeed(ProjectileModel projectile) const;

    float _clampAngle = 10; ///< the most degrees between the launch and the spawn point's forward axis
    ExtendedAssetSceneObjectReference _assetReference;
    ViewVariantSettings _hitVfxView;
    ProjectileControlKind _controlKind = ProjectileControlKind::Distance;
    float _lifeCycleValue = 0; ///< metres or seconds
    std::optional<Kit> _kit;
};

/// Projectiles that are aimed once.
class SimpleProjectileDescription final : public ProjectileDescriptionBase {
public:
    void Describe(Fields& fields) override;
    /// Metres a second, as the template sets it.
    float Speed() const { return _speed; }
    Model::AttributeValueDefinition<float> SpeedAttr() const override;

private:
    TrajectoryResult SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                   const WeaponBalanceComponent& balance,
                                   const ProjectileSpawnInfo& spawnInfo) const override;

    float _speed = 300;
    float _maxPredictionTime = 0;
};

/// Projectiles that steer to their target, or else to the aim point.
class HomingProjectileDescription final : public ProjectileDescriptionBase {
public:
    void Describe(Fields& fields) override;
    void ApplyTo(WeaponBalanceComponent& balance, const WeaponAttributes& attributes) const override;
    Model::AttributeValueDefinition<float> SpeedAttr() const override;

private:
    TrajectoryResult SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                   const WeaponBalanceComponent& balance,
                                   const ProjectileSpawnInfo& spawnInfo) const override;

    float _originalTrajectorySpeed = 300;
    HomingDescription _homing;
};

} // namespace Qel::Lumo::Client
