#pragma once

#include "shared/loadout/weapon_attributes.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Lumo::Shared {

enum class WeaponShootingSpeedKind : std::int32_t { Unknown, Constant, Dynamic };
QEL_ENUM_NAMES(WeaponShootingSpeedKind, Unknown, Constant, Dynamic);

/// A steady rate of fire, as content gives it. The weapon's attribute overrides it.
struct ConstantShootSpeedSettingsDescription {
    void Describe(Fields& fields);
    WeaponShootingSpeedSettings ToCoreSettings(const WeaponAttributes& attributes, const WeaponKeys& keys) const;

    float timeBetweenShots = 0.1F;
};

/// A rate of fire that spins up, as content gives it. The weapon's attributes override its numbers.
struct VariableShootSpeedSettingsDescription {
    void Describe(Fields& fields);
    WeaponShootingSpeedSettings ToCoreSettings(const WeaponAttributes& attributes, const WeaponKeys& keys) const;

    Curve speedScale = Curve::Constant(1);
    float timeScalePoints = 5;
    float timeScalePointsUpSpeed = 1;
    float timeScalePointsDownSpeed = 0.5F;
    float minTimeBetweenShots = 0.01F;
    float maxTimeBetweenShots = 0.12F;
    bool resetSpeedAfterReloading = true;
};

/// One of those two.
struct ShootSpeedSettingsDescription {
    enum Key { ConstantSpeedKey, VariableSpeedKey };

    void Describe(Fields& fields);
    WeaponShootingSpeedSettings ToCoreSettings(const WeaponAttributes& attributes, const WeaponKeys& keys) const;

    Key selected = ConstantSpeedKey;
    ConstantShootSpeedSettingsDescription constant;
    VariableShootSpeedSettingsDescription variable;
};

WeaponShootingSpeedSettings ConstantShootingSpeed(float timeBetweenShots);

/// From the configuration alone, for the server, which has no templates. Throws when an attribute is missing.
WeaponShootingSpeedSettings ConfiguredShootingSpeed(const WeaponAttributes& attributes);

} // namespace Qel::Lumo::Shared
