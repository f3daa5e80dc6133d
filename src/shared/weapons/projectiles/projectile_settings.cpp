/*
 * Maps the content description of a projectile kind to settings records, field by field, and turns
 * parts of them into what the battle uses. ProjectileSettings::Describe starts the walk, and
 * nested records list their own fields in turn. Where a record is one of several cases,
 * SettingsChoice ties the case's name in content to a key in `selected`, and code has to look at
 * that key before it uses a case's values. ToCoreModel and ProjectileFactories work on records
 * that are already filled.
 */
#include "shared/weapons/projectiles/projectile_settings.h"

#include "shared/weapons/projectiles/projectiles_factory.h"
#include "shared/weapons/settings_choice.h"

namespace Qel::Lumo::Shared {

void ProjectileLifecycleSettings::Describe(Fields& fields) {
    // {time: 2} selects TimeKey with lifeTimeSeconds at 2; distance still holds a value then, but
    // it does not apply.
    SettingsChoice choice(fields, selected);
    choice("distance", DistanceKey, distance);
    choice("time", TimeKey, lifeTimeSeconds);
}

void ProjectileSimpleLaunchSettings::Describe(Fields& fields) {
    fields("deprecateHitPrediction", deprecateHitPrediction);
    fields("maxPredictionTime", maxPredictionTime);
    fields("ignoreSpawnPointDirection", ignoreSpawnPointDirection);
    fields("trajectory", trajectory);
}

void HomingDescription::Describe(Fields& fields) {
    fields("originalTrajectoryTime", settings.OriginalTrajectoryTime);
    fields("maxDistancePredict", settings.MaxDistancePredict);
    fields("minDistancePredict", settings.MinDistancePredict);
    fields("maxTimePrediction", settings.MaxTimePrediction);
    fields("minRotationSpeed", settings.MinRotateSpeed);
    fields("maxRotationSpeed", settings.MaxRotateSpeed);
    fields("aimPointRadiusDispersion", settings.AimPointRadiusDispersion);
}

void ProjectileHomingLaunchSettings::Describe(Fields& fields) {
    // Called directly and not through a named field, so the steering fields stand in content
    // beside the two below, and no name may occur in both places.
    steering.Describe(fields);
    fields("ignoreSpawnPointDirection", ignoreSpawnPointDirection);
    fields("startTrajectory", startTrajectory);
}

void ProjectileLaunchSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("simple", SimpleLaunchKey, simple);
    choice("homing", HomingLaunchKey, homing);
}

void DynamicSpeedSettings::Describe(Fields& fields) {
    fields("speedCurve", speedCurve);
    fields("startSpeed", startSpeed);
    fields("endSpeed", endSpeed);
    fields("speedChangeTime", speedChangeTime);
}

void ProjectileSpeedSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("constant", ConstantSpeedKey, constant);
    choice("dynamic", DynamicSpeedKey, dynamic);
}

void ProjectileVariableVolumeSettings::Describe(Fields& fields) {
    fields("volumeCurve", volumeCurve);
    fields("startVolume", startVolume);
    fields("endVolume", endVolume);
}

ProjectileVolumeSettings ProjectileVariableVolumeSettings::ToCoreModel() const {
    // bind_front stores its own copy of the curve, so the result stays usable after this record is
    // gone.
    return {std::bind_front(&Curve::Evaluate, volumeCurve), startVolume, endVolume};
}

void ProjectileSerializableVolumeSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("pointVolume", PointVolumeKey);
    choice("variableVolume", VariableVolumeKey, variableVolume);
}

Maybe<ProjectileVolumeSettings> ProjectileSerializableVolumeSettings::ToCoreModel() const {
    // A point has no volume settings, so the answer is empty then, whatever variableVolume holds.
    return selected == VariableVolumeKey ? Some(variableVolume.ToCoreModel()) : std::nullopt;
}

void ProjectileAoeDamageSettings::Describe(Fields& fields) {
    fields("radius", radius);
    fields("ignoreObstacles", ignoreObstacles);
    fields("destroyOnEndOfLifeCycle", destroyOnEndOfLifeCycle);
}

void ProjectileDamageSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("pointDamage", PointDamageKey);
    choice("aoeDamage", AoeDamageKey, aoeDamage);
}

void ProjectileShootingTriggerSettings::Delay::Describe(Fields& fields) {
    // A Key has no room for the seconds of a second delay, so the trigger goes through a full
    // settings record and only its case is kept. The record starts from the current trigger, so
    // that there is a value to write when the fields are not being read. {delaySeconds: 1,
    // trigger: {always: {}}} ends as delaySeconds 1 and trigger AlwaysKey.
    ProjectileShootingTriggerSettings inner{trigger, {}};
    fields("delaySeconds", delaySeconds);
    fields("trigger", inner);
    // The inner record knows the delay case as well, so a nested delay has to be refused here.
    if (fields.IsReading() && inner.selected == DelayKey) {
        fields.Source().Fail("a delay cannot hold another delay");
    }
    trigger = inner.selected;
}

void ProjectileShootingTriggerSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("always", AlwaysKey);
    choice("onDestroy", OnDestroyKey);
    choice("haveTarget", HaveTargetKey);
    choice("delay", DelayKey, delay);
}

void AimVisibleTargets::Describe(Fields& fields) {
    fields("enableTeamVisibleTracking", enableTeamVisibleTracking);
    fields("radius", radius);
}

void ProjectileAimSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("none", None);
    // Both cases that need sight share visibleTargets, in step with NeedsSight; a further case of
    // that sort has to be added in both places.
    choice("nearestVisible", NearestVisible, visibleTargets);
    choice("multipleVisible", MultipleVisible, visibleTargets);
    choice("characterTarget", CharacterTarget);
}

void ProjectileShootingLimitSettings::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    choice("none", NoneKey);
    choice("destroyAfter", ShotsLimitKey, shotsCount);
}

void ShootingSettingsDescription::Describe(Fields& fields) {
    fields("balancePrefix", balancePrefix);
    defaults.Describe(fields);
    fields("shootSpeed", shootSpeed);
    fields("projectiles", projectiles);
}

const std::vector<AnyRef<IProjectileFactory>>& ShootingSettingsDescription::ProjectileFactories() const {
    // An empty list stands for not built yet. Once filled, it is kept, so later changes to
    // `projectiles` do not reach the factories.
    if (_projectileFactories.empty()) {
        for (const AssetRef<ProjectileSettings>& projectile : projectiles) {
            _projectileFactories.emplace_back(std::make_shared<ProjectilesFactory>(projectile.Shared()));
        }
    }
    return _projectileFactories;
}

void ProjectileShootingTrigger::Describe(Fields& fields) {
    fields("trigger", trigger);
    fields("aim", aim);
    fields.Required("shootingSettings", shootingSettings);
    fields("shootingLimit", shootingLimit);
}

void ProjectileSettings::Describe(Fields& fields) {
    // The name here, and shootingSettings in a shooting trigger, are the fields that content may
    // not leave out.
    fields.Required("name", name);
    fields("modelReference", modelReference);
    fields("balancePrefix", balancePrefix);
    fields("damage", damage);
    fields("lifeCycle", lifeCycle);
    fields("launchSettings", launchSettings);
    fields("speedSettings", speedSettings);
    fields("volume", volume);
    fields("hitRules", hitRules);
    fields("hitDamage", hitDamage);
    fields("muzzleVfxView", muzzleVfxView);
    fields("hitVfxView", hitVfxView);
    fields("shootingSettings", shootingSettings);
    fields("zone", zone);
}

} // namespace Qel::Lumo::Shared
