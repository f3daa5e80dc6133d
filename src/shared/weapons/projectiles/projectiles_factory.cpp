/*
 * Builds complete projectiles from one settings object. CreateProjectile makes the entity through
 * the shared creation steps, adds the optional components, launches it, applies the spread and
 * finally creates a shooting process for each weapon it carries. Launch sets the velocity first,
 * then lets the base trajectory factory act, wraps the result for homing and limits the sideways
 * angle last. The shooting processes are separate entities, tied to the projectile by its id.
 */
#include "shared/weapons/projectiles/projectiles_factory.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/weapon_balance.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// The most degrees by which a projectile may leave its spawn point sideways.
constexpr float ClampHorizontalAngle = 10;

// Works in the space of the spawn point: turns the velocity into it, limits the yaw there, and
// turns the result back at the old speed. A projectile at rest has no direction to limit and is
// left alone.
void LockHorizontalAngle(ProjectileModel projectile, const SceneObject& spawnPoint) {
    const float speed = projectile.Speed();
    if (speed == 0) {
        return;
    }
    const Quaternion look = Quaternion::LookRotation(
        spawnPoint.InverseTransformDirection(Normalized(projectile.Velocity())), spawnPoint.Up());
    // Dividing by w gives the tangent of half the yaw, whichever sign the quaternion has. A yaw of
    // 30 degrees has a ratio of about 0.268, which gives 30 again and is clamped to 10; `locked`
    // then gets tan(5 degrees), about 0.087, as its y.
    const float yaw =
        Clamp(2 * std::atan(look.y / look.w) * DegreesPerRadian, -ClampHorizontalAngle, ClampHorizontalAngle);
    // Not a unit quaternion, which makes a steep launch a little steeper.
    const Quaternion locked{look.x / look.w, std::tan(yaw / 2 * RadiansPerDegree), look.z / look.w, 1};
    // Normalizing before the multiplication takes out the stretch of the non-unit quaternion, so
    // the speed stays exactly what it was.
    projectile.SetVelocity(Normalized(spawnPoint.TransformDirection(locked * Vector3::Forward)) * speed);
}

} // namespace

// Hit rules, volume and trajectory factory are derived once here and reused for every projectile
// of this factory.
ProjectilesFactory::ProjectilesFactory(std::shared_ptr<const ProjectileSettings> settings)
    : _settings(std::move(settings)),
      _hitRules(std::make_shared<HitDescription>(_settings->hitRules.WithTeamObstacles())),
      _projectileVolume(_settings->volume.ToCoreModel()) {
    const ProjectileLaunchSettings& launch = _settings->launchSettings;
    // A homing launch also needs a plain trajectory, the one it flies before steering begins.
    _projectileBaseTrajectoryFactory =
        CreateTrajectoryFactory(launch.IsHoming() ? launch.homing.startTrajectory : launch.simple.trajectory);
}

ClientEntity& ProjectilesFactory::CreateProjectile(ProjectileServices& services, const Shot& shot,
                                                   const ProjectileSpawnInfo& spawnInfo, std::uint32_t number) {
    ClientEntity& entity =
        ProjectileCreation::CreateEntity(services, shot, spawnInfo.spawnPoint, number, _hitRules, _settings->damage);
    entity.AddMetaSourceLink({MetaSourceLink(MetaSourceType::Projectile, _settings->name)});
    // A homing projectile always gets this flag; a simple one gets it only if its settings ask for
    // it.
    entity.isDeprecateHitPrediction(_settings->launchSettings.IsHoming() ||
                                    _settings->launchSettings.simple.deprecateHitPrediction);
    if (const auto model = _settings->modelReference.AssetName()) {
        entity.AddAsset({*model, ProjectileCreation::ViewGroup, false});
    }
    if (_projectileVolume) {
        entity.AddProjectileVolume({*_projectileVolume});
    }
    // The variant depends on the world that the spawn point stands in. An empty name means that
    // the projectile gets no hit effect.
    if (const std::string& effect = _settings->hitVfxView.GetAssetVariant(spawnInfo.spawnPoint.Transform->World());
        !effect.empty()) {
        entity.AddHitVfx({effect});
    }

    const ProjectileModel projectile(entity);
    // Launch is an argument, so it has finished before ApplySpread starts. The spread turns a
    // velocity that must already be set.
    ProjectileCreation::ApplySpread(services.random, shot, projectile,
                                    Launch(services.contexts, projectile, shot.weaponBalance, spawnInfo));
    // Reads the projectile's identity and parent, so it can only follow CreateEntity.
    SetProjectileShootingCapabilities(services, entity);
    return entity;
}

TrajectoryResult ProjectilesFactory::Launch(const Contexts& contexts, ProjectileModel projectile,
                                            const WeaponBalanceComponent& balance,
                                            const ProjectileSpawnInfo& spawnInfo) const {
    const ProjectileLaunchSettings& launch = _settings->launchSettings;
    const auto& [spawnPoint, aimPoint, aimTarget] = spawnInfo;
    const bool ignoresSpawnPoint =
        launch.IsHoming() ? launch.homing.ignoreSpawnPointDirection : launch.simple.ignoreSpawnPointDirection;
    // Stays null unless the settings ignore the spawn point's direction and the target still
    // exists. The angle limit below relies on this to tell the two kinds of launch apart.
    const ClientEntity* target = ignoresSpawnPoint && aimTarget ? contexts.client().FindEntity(aimTarget->id) : nullptr;
    SetVelocity(projectile,
                target != nullptr ? Normalized(AimUtils::GetTargetAimPoint(contexts.client(), *target, *aimTarget) -
                                               spawnPoint.Position())
                                  : spawnPoint.Direction(),
                balance);
    if (!launch.IsHoming()) {
        projectile.SetMaxPredictionTime(launch.simple.maxPredictionTime);
    }

    const TrajectoryResult result =
        _projectileBaseTrajectoryFactory->ApplyProjectileTrajectory(contexts, projectile, aimPoint, aimTarget);
    // Comes after the base trajectory has been applied, because homing wraps the trajectory that
    // the projectile already has. The fallback point lies 1000 metres ahead of the spawn point.
    if (launch.IsHoming()) {
        ProjectileCreation::MakeHoming(projectile, balance, aimTarget,
                                       spawnPoint.Position() + spawnPoint.Direction() * SpawnPointAimDirectionDistance);
    }
    // A launch straight at a target may leave at any angle; all others stay within the sideways
    // limit. It runs after the trajectory factory, which is handed the projectile and so may still
    // change its velocity.
    if (target == nullptr) {
        LockHorizontalAngle(projectile, *spawnPoint.Transform);
    }
    return result;
}

// The balance must hold the speed that the settings select, constant or dynamic, since that one is
// dereferenced unchecked.
void ProjectilesFactory::SetVelocity(ProjectileModel projectile, Vector3 direction,
                                     const WeaponBalanceComponent& balance) const {
    const bool isConstant = _settings->speedSettings.selected == ProjectileSpeedSettings::ConstantSpeedKey;
    const float speed = isConstant ? balance.constantSpeed->Speed : balance.dynamicSpeed->StartSpeed;
    projectile.SetVelocity(direction * speed);
    // A velocity near zero can't carry a direction, for example with a StartSpeed of 0, so the
    // direction is kept in a component of its own.
    if (FloatUtils::AlmostZero(speed, Constants::EpsilonT2)) {
        projectile.Entity().ReplaceDirection({direction});
    }
    if (!isConstant) {
        const DynamicSpeed& change = *balance.dynamicSpeed;
        // bind_front stores a copy of SpeedCurve, so the component can evaluate it without going
        // back to the balance.
        projectile.Entity().AddProjectileDynamicSpeed({std::bind_front(&Curve::Evaluate, change.SpeedCurve),
                                                       change.StartSpeed, change.EndSpeed, change.SpeedChangeTime});
    }
}

// Makes one process per settings entry. ProjectileShootingSystem finds the carrier again by the
// projectile id stored here.
void ProjectilesFactory::SetProjectileShootingCapabilities(ProjectileServices& services,
                                                           const ClientEntity& projectile) const {
    const ProjectileComponent& identity = projectile.projectile();
    const RukEntityId weaponId = projectile.parent().Value;
    for (const ProjectileShootingTrigger& entry : _settings->shootingSettings) {
        ClientEntity& process = services.contexts.client().CreateEntity();
        process.AddOwnerId({identity.ownerId});
        // Each of the last three pairs points at a part of an entry and shares ownership of the
        // whole settings object, so the parts live as long as the process needs them.
        process.AddProjectileShooting({identity.id,
                                       identity.ownerId,
                                       identity.characterId,
                                       weaponId,
                                       {_settings, &entry.trigger},
                                       {_settings, &entry.aim},
                                       {_settings, &entry.shootingLimit}});
        // The balance is added while the argument is evaluated, and the clip then starts out full
        // with the size it returns.
        process.AddWeaponClip({WeaponBalance::AddWeaponBalance(process, services.contexts, services.gameConfig,
                                                               weaponId, *_settings, *entry.shootingSettings)
                                   .clipSize});
    }
}

void ProjectilesFactory::CreateMuzzle(ProjectileServices& services, const Shot& shot) {
    const IViewController* view = ViewControllerCompanion::FindView(shot.shootingEntity);
    if (view == nullptr) {
        return;
    }
    const std::string& effect = _settings->muzzleVfxView.GetAssetVariant(view->Transform().World());
    // With an empty effect name the next muzzle isn't even asked for. A shooter that has no muzzle
    // shows no flash.
    if (SceneObject* muzzle = effect.empty() ? nullptr : ProjectileCreation::NextMuzzle(shot.shootingEntity)) {
        ProjectileCreation::RequestMuzzleVfx(services.contexts.client(), effect, *muzzle);
    }
}

} // namespace Qel::Lumo::Shared
