#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shared/foundation/any_ref.h"
#include "shared/foundation/resource_paths.h"
#include "shared/views/view_variants.h"
#include "shared/weapons/projectiles/hit_description.h"
#include "shared/weapons/projectiles/trajectory_settings.h"
#include "shared/weapons/shooting_defaults.h"
#include "shared/weapons/shooting_speed_settings.h"

// A kind of projectile as content describes it, in metres, seconds and degrees. A weapon's attributes override most of
// the numbers: see weapon_balance.h.

namespace Qel::Lumo::Shared {

class IProjectileFactory;
struct ProjectileSettings;

/// A projectile lives for a distance or for a time. In content: {distance: 120} or {time: 2}.
struct ProjectileLifecycleSettings {
    enum Key { DistanceKey, TimeKey };

    void Describe(Fields& fields);

    Key selected = DistanceKey;
    float distance = 1000;
    float lifeTimeSeconds = 2;
};

/// A launch that is aimed once.
struct ProjectileSimpleLaunchSettings {
    void Describe(Fields& fields);

    bool deprecateHitPrediction = false;
    float maxPredictionTime = 0;            ///< 0 for no limit
    bool ignoreSpawnPointDirection = false; ///< it leaves towards its target, wherever the spawn point faces
    ProjectileTrajectorySettingsContainer trajectory;
};

/// How a projectile steers.
struct HomingDescription {
    /// Lists that among the fields of the record or component that has it.
    void Describe(Fields& fields);

    HomingLaunchSettings settings{.OriginalTrajectoryTime = 1,
                                  .MinRotateSpeed = 95,
                                  .MaxRotateSpeed = 360,
                                  .MaxDistancePredict = 100,
                                  .MinDistancePredict = 10,
                                  .MaxTimePrediction = 2};
};

/// A launch along a start trajectory, after which the projectile steers.
struct ProjectileHomingLaunchSettings {
    void Describe(Fields& fields);

    HomingDescription steering;
    bool ignoreSpawnPointDirection = false;
    ProjectileTrajectorySettingsContainer startTrajectory;
};

struct ProjectileLaunchSettings {
    enum Key { SimpleLaunchKey, HomingLaunchKey };

    void Describe(Fields& fields);
    bool IsHoming() const { return selected == HomingLaunchKey; }

    Key selected = SimpleLaunchKey;
    ProjectileSimpleLaunchSettings simple;
    ProjectileHomingLaunchSettings homing;
};

/// The curve gives the blend from the start speed to the end speed, over the change time scaled to 1.
struct DynamicSpeedSettings {
    void Describe(Fields& fields);

    Curve speedCurve;
    float startSpeed = 10;
    float endSpeed = 200;
    float speedChangeTime = 0;
};

/// In content: {constant: 100} or {dynamic: {...}}.
struct ProjectileSpeedSettings {
    enum Key { ConstantSpeedKey, DynamicSpeedKey };

    void Describe(Fields& fields);

    Key selected = ConstantSpeedKey;
    float constant = 100;
    DynamicSpeedSettings dynamic;
};

/// A sphere whose radius follows a curve over the projectile's life.
struct ProjectileVariableVolumeSettings {
    void Describe(Fields& fields);
    ProjectileVolumeSettings ToCoreModel() const;

    Curve volumeCurve;
    float startVolume = 0;
    float endVolume = 0;
};

/// A projectile is a point, or such a sphere.
struct ProjectileSerializableVolumeSettings {
    enum Key { PointVolumeKey, VariableVolumeKey };

    void Describe(Fields& fields);
    Maybe<ProjectileVolumeSettings> ToCoreModel() const;

    Key selected = PointVolumeKey;
    ProjectileVariableVolumeSettings variableVolume;
};

/// Gives a volume to the projectiles that are shown by this view, or fired by this weapon.
class ProjectileVolume final : public SceneComponent {
public:
    void Describe(Fields& fields) override { settings.Describe(fields); }

    ProjectileVariableVolumeSettings settings;
};

/// Marks a template whose projectiles never lead their target.
class DeprecateHitPrediction final : public SceneComponent {};

struct ProjectileAoeDamageSettings {
    void Describe(Fields& fields);

    float radius = 2;
    bool ignoreObstacles = false;
    bool destroyOnEndOfLifeCycle = false;
};

/// A projectile hurts what it touches, or all that is around.
struct ProjectileDamageSettings {
    enum Key { PointDamageKey, AoeDamageKey };

    void Describe(Fields& fields);

    Key selected = PointDamageKey;
    ProjectileAoeDamageSettings aoeDamage;
};

/// When a projectile shoots. In content one case, and any delay around it: {delay: {delaySeconds: 1, trigger: {always:
/// {}}}}.
struct ProjectileShootingTriggerSettings {
    enum Key { AlwaysKey, OnDestroyKey, HaveTargetKey, DelayKey };

    /// Another trigger, which applies once the projectile is this old. Delays do not nest.
    struct Delay {
        void Describe(Fields& fields);

        float delaySeconds = 0;
        Key trigger = AlwaysKey;
    };

    void Describe(Fields& fields);

    Key selected = AlwaysKey;
    Delay delay;
};

/// The enemies that a projectile looks for.
struct AimVisibleTargets {
    void Describe(Fields& fields);

    bool enableTeamVisibleTracking = false; ///< what it sees counts for its team
    float radius = 0;
};

/// What a projectile shoots at.
struct ProjectileAimSettings {
    enum Key { None, NearestVisible, MultipleVisible, CharacterTarget };

    void Describe(Fields& fields);
    bool NeedsSight() const { return selected == NearestVisible || selected == MultipleVisible; }

    Key selected = None;
    AimVisibleTargets visibleTargets;
};

/// Whether a projectile ends once it has fired a number of projectiles. In content: {destroyAfter: 3}.
struct ProjectileShootingLimitSettings {
    enum Key { NoneKey, ShotsLimitKey };

    void Describe(Fields& fields);

    Key selected = NoneKey;
    std::uint32_t shotsCount = 1;
};

/// The weapon that a projectile carries.
class ShootingSettingsDescription final : public ContentRecord {
public:
    void Describe(Fields& fields) override;

    /// One for each of `projectiles`.
    const std::vector<AnyRef<IProjectileFactory>>& ProjectileFactories() const;

    std::string balancePrefix;
    ShootingDefaults defaults;
    ShootSpeedSettingsDescription shootSpeed;
    std::vector<AssetRef<ProjectileSettings>> projectiles;

private:
    mutable std::vector<AnyRef<IProjectileFactory>> _projectileFactories;
};

/// That weapon, with when and at what it fires.
struct ProjectileShootingTrigger {
    void Describe(Fields& fields);

    ProjectileShootingTriggerSettings trigger;
    ProjectileAimSettings aim;
    AssetRef<ShootingSettingsDescription> shootingSettings;
    ProjectileShootingLimitSettings shootingLimit;
};

/// One kind of projectile.
struct ProjectileSettings final : ContentRecord {
    void Describe(Fields& fields) override;

    /// What its projectiles are known by in the battle's descriptions.
    std::string name;
    ExtendedAssetSceneObjectReference modelReference;
    /// What the names of its own attributes begin with.
    std::string balancePrefix;
    int damage = 1000;
    ProjectileLifecycleSettings lifeCycle;
    ProjectileLaunchSettings launchSettings;
    ProjectileSpeedSettings speedSettings;
    ProjectileSerializableVolumeSettings volume;
    HitDescription hitRules;
    ProjectileDamageSettings hitDamage;
    ViewVariantSettings muzzleVfxView;
    ViewVariantSettings hitVfxView;
    std::vector<ProjectileShootingTrigger> shootingSettings;
    /// The template of the damage zone that its hits leave, if any.
    AssetPath zone;
};

} // namespace Qel::Lumo::Shared
