#pragma once

#include "ecs_world/fwd.h"
#include "platform/scene/scene_component.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/weapon_balance.h"

namespace Qel::Lumo::Client {

/// A component on a weapon's root that is nothing but one record of settings.
template <class Settings>
class WeaponSettingsPart final : public SceneComponent {
public:
    /// Null when the weapon has none.
    static const Settings* Of(const SceneObject& weapon) {
        const auto* part = weapon.Find<WeaponSettingsPart>();
        return part != nullptr ? &part->_settings : nullptr;
    }

    void Describe(Fields& fields) override { _settings.Describe(fields); }

private:
    Settings _settings;
};

/// A spread that starts narrow and widens while the weapon fires.
struct DynamicStrayDescription {
    struct Axis {
        Maybe<WeaponDynamicStrayDimensionSettings> CreateSettings() const;

        bool use = true;
        Curve curve = Curve::Linear(0, 0, 1, 1);
        float startFactor = 0;
        float progressTime = 1;
        float rollbackTime = 2;
        float rollbackDelay = 1;
    };

    void Describe(Fields& fields);

    Axis vertical;
    Axis horizontal;
};

/// A projectile that reaches the weapon's projectile speed only after a while.
struct ProjectileDynamicSpeedSettings {
    void Describe(Fields& fields);

    Curve speedCurve;
    float startSpeed = 0;
    float speedChangeTime = 0;
};

/// By the weapon's constant settings, else its variable ones, else with no time between shots.
WeaponShootingSpeedSettings CreateShootingSpeed(const SceneObject& weapon, const WeaponAttributes& attributes);

/// By the first trajectory that the weapon has settings for, else a straight line.
ProjectileTrajectorySettingsContainer ResolveTrajectory(const SceneObject& weapon);

/// Reads the projectile description and the area damage of a weapon's view into its balance.
class WeaponBalanceClientFactory final : public IWeaponBalanceClientFactory {
public:
    void ApplyClientSettings(const SceneObject& weaponObject, const WeaponAttributes& attributes,
                             WeaponBalanceComponent& balance) const override;
    const ProjectileSettings* FindProjectileSettings(const SceneObject& weaponObject) const override;
};

/// Gives a weapon entity its balance and its HUD icon from its new view. Any other entity or view is left alone.
void TryAttachWeaponDescription(const SceneObject& view, ClientEntity& entity, const Contexts& contexts,
                                const Model::LumoGameConfig& gameConfig);

} // namespace Qel::Lumo::Client
