/*
 * Turns a weapon's template settings into launched projectiles and muzzle flashes. ApplyTo writes
 * a speed and a life cycle into a weapon balance, and CreateProjectile takes its launch speed from
 * the balance that comes with the shot. The first projectile fills a cache of what the template
 * holds, and later ones reuse it. The simple and homing kinds share one launch sequence, and
 * differ in their template speed and in what they add around the trajectory step.
 */
#include "client/battle/combat_views/weapons/projectile_descriptions.h"

#include "base/fields.h"
#include "client/battle/combat_views/weapons/weapon_template_settings.h"
#include "client/battle/combat_views/weapons/weapon_view_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/assets/assets.h"
#include "shared/damage/hit_components.h"
#include "shared/damage/hit_visuals.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/weapons/effect_components.h"
#include "shared/weapons/effects/effect_controllers_factory.h"
#include "shared/weapons/effects/particle_effect.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

// Pulls the velocity back into a cone around the forward axis without changing the speed. With a
// clamp of 10 and an angle of 40 degrees the slerp factor is 10 / 40 = 0.25, which lands on 10
// degrees. The division happens only when the angle exceeds the clamp, so with a clamp of zero or
// more the angle is never zero there.
void LockShootAngle(ProjectileModel projectile, Vector3 forward, float clampAngle) {
    const Vector3 direction = Normalized(projectile.Velocity());
    if (const float angle = Angle(forward, direction); angle > clampAngle) {
        projectile.SetVelocity(Slerp(forward, direction, clampAngle / angle) * projectile.Speed());
    }
}

} // namespace

void ProjectileDescriptionBase::Describe(Fields& fields) {
    fields("clampAngle", _clampAngle);
    fields("assetReference", _assetReference);
    fields("hitVfxView", _hitVfxView);
    fields("controlKind", _controlKind);
    fields("lifeCycleValue", _lifeCycleValue);
}

void ProjectileDescriptionBase::ApplyTo(WeaponBalanceComponent& balance, const WeaponAttributes& attributes) const {
    // CreateProjectile dereferences this speed unchecked, so a balance has to have it before its
    // first shot.
    balance.constantSpeed = ConstantSpeed{attributes.Get(SpeedAttr())};
    balance.projectileLifeCycle = WeaponBalance::CreateLifeCycle(attributes, _controlKind, _lifeCycleValue);
}

ClientEntity& ProjectileDescriptionBase::CreateProjectile(ProjectileServices& services, const Shot& shot,
                                                          const ProjectileSpawnInfo& spawnInfo, std::uint32_t number) {
    const WeaponBalanceComponent& balance = shot.weaponBalance;
    // The hit rules are taken from the balance of the first shot and kept for later ones. The
    // damage is not cached: it is read from the balance of each shot.
    if (!_kit) {
        _kit = GatherKit(balance);
    }
    ClientEntity& entity =
        ProjectileCreation::CreateEntity(services, shot, spawnInfo.spawnPoint, number, _kit->hitRules, balance.damage);
    entity.isDeprecateHitPrediction(_kit->isHitPredictionDeprecated);
    if (_kit->volume) {
        entity.AddProjectileVolume({*_kit->volume});
    }
    if (_kit->hitAction) {
        entity.AddHitAction({_kit->hitAction});
    }
    AddLook(services, entity);

    const ProjectileModel projectile(entity);
    const Vector3 forward = spawnInfo.spawnPoint.Direction();
    // The speed has to be set before the next two steps. AddDynamicSpeed records it from the
    // projectile, and the trajectory starts from a projectile that already moves along the spawn
    // axis.
    projectile.SetVelocity(forward * balance.constantSpeed->Speed);
    AddDynamicSpeed(projectile);
    const TrajectoryResult result = SetTrajectory(services.contexts, projectile, balance, spawnInfo);
    // The trajectory may have turned the velocity, so the clamp follows it. Spread comes after the
    // clamp, so the limit applies to the aim and a spread shot may still leave the cone.
    LockShootAngle(projectile, forward, _clampAngle);
    ProjectileCreation::ApplySpread(services.random, shot, projectile, result);
    // AddLook gives an effect id just to projectiles drawn as particles. Their forward is stored
    // this late so that it includes the clamp and the spread.
    if (entity.hasEffectId()) {
        entity.AddForward({Normalized(projectile.Velocity())});
    }
    return entity;
}

ProjectileDescriptionBase::Kit ProjectileDescriptionBase::GatherKit(const WeaponBalanceComponent& balance) const {
    const auto model = _assetReference.AssetName();
    const auto* volume = model ? World().Get<Assets>().Template(*model).Find<ProjectileVolume>() : nullptr;
    // The volume on the projectile's model wins. The weapon's own object is the fallback, both
    // when no model is named and when the model has no volume.
    if (volume == nullptr) {
        volume = Object().Find<ProjectileVolume>();
    }
    // The weapon view and the hit rules of the balance are required here, while the volume, the
    // hit action and the prediction marker may be missing. The hit rules are copied once with team
    // obstacles added, and the projectiles share that copy.
    return {
        .weapon = &Object().Get<WeaponViewController>(),
        .hitRules = std::make_shared<HitDescription>(balance.hit->WithTeamObstacles()),
        .trajectoryFactory = CreateTrajectoryFactory(ResolveTrajectory(Object())),
        .volume = volume != nullptr ? Some(volume->settings.ToCoreModel()) : std::nullopt,
        .hitAction = Object().Find<IProjectileHitAction>(),
        .isHitPredictionDeprecated = Object().Find<DeprecateHitPrediction>() != nullptr,
    };
}

// Chooses how the projectile is seen. The hit effect is added first because it applies to both
// looks, and an empty variant name leaves it out.
void ProjectileDescriptionBase::AddLook(ProjectileServices& services, ClientEntity& projectile) const {
    if (const std::string& effect = _hitVfxView.GetAssetVariant(World()); !effect.empty()) {
        projectile.AddHitVfx({effect});
    }
    const auto system = _kit->weapon->TryGetEapSystemFor(WeaponEffect::Projectile);
    // Without a particle system the model asset is used. If no model is named either, the
    // projectile is still launched, but gets no look here.
    if (!system) {
        if (const auto model = _assetReference.AssetName()) {
            projectile.AddAsset({*model, ProjectileCreation::ViewGroup, false});
        }
        return;
    }
    // Reads the projectile's parent, which must be set by the time CreateEntity returns.
    projectile.AddEffectId({services.effects.LinkEffectToWeapon(projectile.parent().Value)});
    projectile.AddEffectAsParticleSpawnRequest({*system, false});
    projectile.AddEffectAsParticleRef({*system});
    const ParticleEffectController* controller = services.effectControllers.GetSystemInstance(*system);
    // A controller may be missing for the system, and a distance of almost zero counts as none. In
    // both cases the component is left out.
    if (controller != nullptr && !FloatUtils::AlmostZero(controller->MaxCheckDestroyDistance(), Constants::EpsilonT2)) {
        projectile.AddEffectCheckDestroyDistance({controller->MaxCheckDestroyDistance()});
    }
}

void ProjectileDescriptionBase::AddDynamicSpeed(ProjectileModel projectile) const {
    if (const auto* change = WeaponSettingsPart<ProjectileDynamicSpeedSettings>::Of(Object())) {
        // The present speed is recorded beside the start speed, so this must run after the launch
        // speed is set. bind_front keeps its own copy of the curve member.
        projectile.Entity().AddProjectileDynamicSpeed({std::bind_front(&Curve::Evaluate, change->speedCurve),
                                                       change->startSpeed, projectile.Speed(),
                                                       change->speedChangeTime});
    }
}

// The balance is unused here. It is a parameter for the overrides, which do their own work and
// call this for the path itself.
TrajectoryResult ProjectileDescriptionBase::SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                                          const WeaponBalanceComponent&,
                                                          const ProjectileSpawnInfo& spawnInfo) const {
    return _kit->trajectoryFactory->ApplyProjectileTrajectory(contexts, projectile, spawnInfo.aimPoint,
                                                              spawnInfo.aimTarget);
}

void ProjectileDescriptionBase::CreateMuzzle(ProjectileServices& services, const Shot& shot) {
    const auto& weapon = Object().Get<WeaponViewController>();
    const std::string effectName = weapon.MuzzleVfx();
    // The name is tested first, so a weapon with a blank name does not ask the shooter for a
    // muzzle. The name decides for particle flashes too, although they are drawn from the system
    // and not from the name.
    SceneObject* muzzle = Text::IsBlank(effectName) ? nullptr : ProjectileCreation::NextMuzzle(shot.shootingEntity);
    if (muzzle == nullptr) {
        return;
    }
    const auto system = weapon.TryGetEapSystemFor(WeaponEffect::Muzzle);
    if (!system) {
        ProjectileCreation::RequestMuzzleVfx(services.contexts.client(), effectName, *muzzle);
        return;
    }
    // The flash is an entity of its own, tied to no projectile, so it needs its own timed end. It
    // gets the muzzle's position and direction at once, besides following the muzzle.
    ClientEntity& flash = services.contexts.client().CreateEntity();
    flash.AddEffectId({services.effects.LinkEffectToWeapon(WeaponUtils::GetOriginalWeaponId(shot.shootingEntity))});
    flash.AddEffectAsParticleSpawnRequest({*system, true});
    flash.AddFollowing({muzzle});
    flash.AddForward({muzzle->Forward()});
    flash.AddPosition({muzzle->Position()});
    DestroyCompanion::DestroyAfter(flash, weapon.MuzzleLifeTime());
}

void SimpleProjectileDescription::Describe(Fields& fields) {
    ProjectileDescriptionBase::Describe(fields);
    fields("speed", _speed);
    fields("maxPredictionTime", _maxPredictionTime);
}

TrajectoryResult SimpleProjectileDescription::SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                                            const WeaponBalanceComponent& balance,
                                                            const ProjectileSpawnInfo& spawnInfo) const {
    // Set before the base call, so the limit is already on the projectile when the trajectory
    // factory works on it.
    projectile.SetMaxPredictionTime(_maxPredictionTime);
    return ProjectileDescriptionBase::SetTrajectory(contexts, projectile, balance, spawnInfo);
}

Model::AttributeValueDefinition<float> SimpleProjectileDescription::SpeedAttr() const {
    return Model::AttributDefinition::Float(Model::MetaPredefinedAttributes::Weapon.ProjectileSpeed, _speed);
}

// Reads the same attribute as the simple kind, so a speed from the table works for both and just
// the fallback differs.
Model::AttributeValueDefinition<float> HomingProjectileDescription::SpeedAttr() const {
    return Model::AttributDefinition::Float(Model::MetaPredefinedAttributes::Weapon.ProjectileSpeed,
                                            _originalTrajectorySpeed);
}

void HomingProjectileDescription::Describe(Fields& fields) {
    ProjectileDescriptionBase::Describe(fields);
    fields("originalTrajectorySpeed", _originalTrajectorySpeed);
    _homing.Describe(fields);
}

void HomingProjectileDescription::ApplyTo(WeaponBalanceComponent& balance, const WeaponAttributes& attributes) const {
    ProjectileDescriptionBase::ApplyTo(balance, attributes);
    balance.homingSettings = WeaponBalance::CreateHomingSettings(attributes, _homing.settings);
}

TrajectoryResult HomingProjectileDescription::SetTrajectory(const Contexts& contexts, ProjectileModel projectile,
                                                            const WeaponBalanceComponent& balance,
                                                            const ProjectileSpawnInfo& spawnInfo) const {
    // Homing shots always carry this flag, whatever CreateProjectile set from the template's
    // marker just before.
    projectile.Entity().isDeprecateHitPrediction(true);
    const TrajectoryResult result = ProjectileDescriptionBase::SetTrajectory(contexts, projectile, balance, spawnInfo);
    // Steering is added once the first trajectory has been applied. The result of that trajectory
    // is returned unchanged, and the spread is later worked out from it.
    ProjectileCreation::MakeHoming(projectile, balance, spawnInfo.aimTarget, spawnInfo.aimPoint);
    return result;
}

} // namespace Qel::Lumo::Client
