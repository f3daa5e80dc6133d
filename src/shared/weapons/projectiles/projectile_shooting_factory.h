#pragma once

#include "ecs_world/fwd.h"
#include "shared/weapons/effects/projectile_effects_manager.h"
#include "shared/weapons/projectiles/projectile_model.h"
#include "shared/weapons/projectiles/spawn_resolvers.h"
#include "shared/weapons/projectiles/trajectories.h"
#include "shared/weapons/shooting_cycle.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class EffectControllersFactory;
class IProjectileSpawner;
class IWeaponViewController;
struct HitDescription;

/// What making a projectile draws on. A client's battle has one, which outlives its systems.
struct ProjectileServices {
    Contexts& contexts;
    const Model::LumoGameConfig& gameConfig;
    EffectControllersFactory& effectControllers;
    ProjectileEffectsManager& effects;
    IRandomService& random;
    std::uint32_t nextProjectileId = 0;
};

/// Makes one kind of projectile.
class IProjectileFactory {
public:
    virtual ~IProjectileFactory() = default;

    /// `number` counts the projectiles of the shooter, from 1.
    virtual ClientEntity& CreateProjectile(ProjectileServices& services, const Shot& shot,
                                           const ProjectileSpawnInfo& spawnInfo, std::uint32_t number) = 0;
    /// Shows the flash of one shot.
    virtual void CreateMuzzle(ProjectileServices& services, const Shot& shot) = 0;
};

/// Turns a shot into its flash and its projectiles. A shooter with several kinds of projectile fires them in turn.
class ClientProjectileShootingFactory final : public IProjectileShootingFactory {
public:
    explicit ClientProjectileShootingFactory(const ProjectileServices& services) : _services(services) {}

    void CreateProjectiles(const Shot& shot) override;

private:
    /// The view of a weapon, or that of a shooting process's projectile.
    const IProjectileSpawner* FindSpawner(const ClientEntity& shooter);

    ProjectileServices _services;
};

/// The steps that every projectile factory takes.
namespace ProjectileCreation {

/// The view group of projectiles.
inline constexpr const char* ViewGroup = "projectiles";

/// A projectile that rests at its spawn point, with its owners, hit rules, life and hit resolver.
ClientEntity& CreateEntity(ProjectileServices& services, const Shot& shot, const ProjectileSpawnPoint& spawnPoint,
                           std::uint32_t number, std::shared_ptr<const HitDescription> hitRules, int damage);

/// Wraps the trajectory that the projectile has. Without a target it steers to `fallbackPoint`.
void MakeHoming(ProjectileModel projectile, const WeaponBalanceComponent& balance,
                const Maybe<AimTargetComponent>& aimTarget, Vector3 fallbackPoint);

/// Turns the launched projectile by the shooter's stray, and scatters it if the balance asks for that.
void ApplySpread(IRandomService& random, const Shot& shot, ProjectileModel projectile,
                 TrajectoryResult trajectoryResult);

/// Where the next flash of the shooter's own view goes, or null.
SceneObject* NextMuzzle(const ClientEntity& shootingEntity);

/// Asks for an effect that sticks to a muzzle.
void RequestMuzzleVfx(ClientContext& client, const std::string& effectName, SceneObject& muzzle);

} // namespace ProjectileCreation

} // namespace Qel::Lumo::Shared
