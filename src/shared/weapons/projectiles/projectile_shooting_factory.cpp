/*
 * Turns a shot into projectile entities. CreateProjectiles finds the view that has the spawn
 * points, picks one factory for the whole shot, has it make the muzzle effect, then asks it for a
 * projectile for each number whose spawn point can be resolved. ProjectileCreation holds the
 * building steps: CreateEntity itself sets no velocity or direction, so these must be there before
 * ApplySpread, and a trajectory before MakeHoming. The shooter's ProjectilesCount carries the
 * numbering from shot to shot.
 */
#include "shared/weapons/projectiles/projectile_shooting_factory.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/quaternion.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/random_service.h"
#include "shared/services/time_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/projectiles/projectile_life.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_stray.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.ClientProjectileShootingFactory");

} // namespace

const IProjectileSpawner* ClientProjectileShootingFactory::FindSpawner(const ClientEntity& shooter) {
    // A weapon's own view comes first. A shooter without one may belong to a projectile, whose
    // view then has the spawn points. The result is null when neither is found.
    if (const auto* weapon = ViewControllerCompanion::FindViewAs<IWeaponViewController>(shooter)) {
        return weapon;
    }
    const ClientContext& client = _services.contexts.client();
    const ClientEntity* carrier = shooter.hasProjectileShooting()
                                      ? client.GetEntityWithProjectile(shooter.projectileShooting().parentProjectileId)
                                      : nullptr;
    return carrier != nullptr ? ViewControllerCompanion::FindViewAs<IProjectileSpawner>(*carrier) : nullptr;
}

void ClientProjectileShootingFactory::CreateProjectiles(const Shot& shot) {
    const ClientContext& client = _services.contexts.client();
    ClientEntity& shooter = shot.shootingEntity;
    const IProjectileSpawner* spawner = FindSpawner(shooter);
    if (spawner == nullptr) {
        Log.Error("Shooting entity have not a {0} view:\r\n{1}", "IProjectileSpawner",
                  LogUtils::DumpSignificantEntity(shooter, client));
        return;
    }

    // A shooter without a count starts from 0. With a count of 4, 2 rounds and 3 projectiles in a
    // round, total is 6, the numbers run from 5 to 10, and 10 is stored at the end.
    const std::uint32_t count = shooter.hasProjectilesCount() ? shooter.projectilesCount().Value : 0;
    const std::uint32_t total = shot.consumedRounds * shot.weaponBalance.projectilesInRound;
    const auto& factories = shot.weaponBalance.projectileFactories;
    // The first number of the shot picks the factory: after 4 projectiles and with 3 factories, 5
    // leaves a remainder of 2, the last one.
    IProjectileFactory* factory = factories[CheckedRemainder<std::size_t>(count + 1, factories.size())].Get();
    // Leaving here makes no muzzle effect and keeps the count as it was.
    if (factory == nullptr || total == 0) {
        return;
    }

    factory->CreateMuzzle(_services, shot);
    const IProjectileSpawnResolver& resolver = *shooter.projectileSpawnResolver().resolver;
    for (std::uint32_t number = count + 1; number <= count + total; ++number) {
        if (const auto spawnInfo =
                resolver.TryResolveSpawnInfo(_services.contexts, shooter, spawner->ProjectileSpawnPoints(), number)) {
            factory->CreateProjectile(_services, shot, *spawnInfo, number);
        }
    }
    // Numbers that found no spawn point are counted too, so the next shot starts after the whole
    // range.
    shooter.ReplaceProjectilesCount({count + total});
}

namespace ProjectileCreation {

ClientEntity& CreateEntity(ProjectileServices& services, const Shot& shot, const ProjectileSpawnPoint& spawnPoint,
                           std::uint32_t number, std::shared_ptr<const HitDescription> hitRules, int damage) {
    const WeaponBalanceComponent& balance = shot.weaponBalance;
    // Checked before the entity is created, so that the throw leaves no half-built projectile in
    // the context.
    if (!balance.projectileLifeCycle) {
        throw LumoException("Unexpected projectile live cycle: ''");
    }
    ClientEntity& projectile = services.contexts.client().CreateEntity();
    projectile.AddProjectile({services.nextProjectileId++, number, shot.ownerId, shot.characterId});
    projectile.AddShootFrame({shot.shootFrame});
    projectile.AddOwnerId({shot.ownerId});
    projectile.AddParent({WeaponUtils::GetOriginalWeaponId(shot.shootingEntity)});
    // ProjectileLifeByTime::Progress and the speed change both read this age, so the projectile
    // has it from the start.
    projectile.AddLifeTime({0});
    projectile.AddClientCreateInfo({shot.clientFrame});
    projectile.isDisableRemoveViewWithParent(true);
    projectile.AddHitDescription({std::move(hitRules)});
    projectile.AddDamage({static_cast<std::uint32_t>(damage)});
    projectile.AddHitHistory({});
    projectile.AddProjectileLifecycle({balance.projectileLifeCycle});
    projectile.AddPosition({spawnPoint.Position()});
    balance.projectileLifeCycle->Start(projectile);
    balance.hitResolverFactory->ApplyProjectileHitResolver(projectile);
    return projectile;
}

void MakeHoming(ProjectileModel projectile, const WeaponBalanceComponent& balance,
                const Maybe<AimTargetComponent>& aimTarget, Vector3 fallbackPoint) {
    const HomingTrajectory::Target target = aimTarget ? HomingTrajectory::Target(aimTarget->id) : fallbackPoint;
    // The current trajectory is read before SetTrajectory replaces it, and is handed on to the
    // homing one. Without an aim target the projectile steers to the fixed fallback point with aim
    // point index 0. The homing settings are dereferenced unchecked, so the balance must have
    // them.
    projectile.SetTrajectory(std::make_shared<HomingTrajectory>(
        *balance.homingSettings, target, projectile.GetAppliedTrajectory(), aimTarget ? aimTarget->aimPointIndex : 0));
}

void ApplySpread(IRandomService& random, const Shot& shot, ProjectileModel projectile,
                 TrajectoryResult trajectoryResult) {
    // A projectile at rest is left out, since SetVelocity would derive its direction from a zero
    // velocity.
    if (const auto stray = WeaponStray::Get(shot.shootingEntity, shot.weaponBalance, trajectoryResult);
        stray && projectile.Speed() > 0) {
        // A stray of 2 degrees gives an angle between -2 and 2. The turn changes only the heading,
        // as the old speed is multiplied back in after normalizing.
        const auto within = [&](float degrees) { return random.FloatBetween(-degrees, degrees); };
        const Vector3 angles{within(stray->vertical), within(stray->horizontal), within(stray->vertical)};
        projectile.SetVelocity(Normalized(Quaternion::Euler(angles) * projectile.Direction()) * projectile.Speed());
    }
    // This follows the turn because the scatter's part along the velocity has to use the final
    // heading.
    if (shot.weaponBalance.randomization) {
        ProjectileUtils::RandomizeSpawnProperties(random, projectile, *shot.weaponBalance.randomization);
    }
}

SceneObject* NextMuzzle(const ClientEntity& shootingEntity) {
    // Unlike FindSpawner, this looks only at the entity's own view and does not go on to a
    // carrying projectile.
    auto* spawner = ViewControllerCompanion::FindViewAs<IProjectileSpawner>(shootingEntity);
    return spawner != nullptr ? spawner->MuzzleSpawnPoint() : nullptr;
}

void RequestMuzzleVfx(ClientContext& client, const std::string& effectName, SceneObject& muzzle) {
    client.CreateEntity().AddVfxRequest({effectName, muzzle.Position(), muzzle.Forward(), muzzle});
}

} // namespace ProjectileCreation

} // namespace Qel::Lumo::Shared
