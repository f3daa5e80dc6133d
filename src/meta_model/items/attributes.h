#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/maybe.h"
#include "meta_engine/model/bundle.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// An item attribute as the battle reads it: where it is stored, how it is converted, and what stands in for it.
template <class TValue>
struct AttributeValueDefinition {
    BundleKey Key;
    /// Used when the attribute is absent or unreadable.
    TValue DefaultValue;
    std::function<TValue(const BundleValue&)> MetaToCoreValueConverter;
};

namespace AttributDefinition {

AttributeValueDefinition<int> Int(const BundleKey& key, int defaultValue);
/// A negative value wraps around.
AttributeValueDefinition<std::uint32_t> UInt(const BundleKey& key, std::uint32_t defaultValue);
AttributeValueDefinition<float> Float(const BundleKey& key, float defaultValue);
AttributeValueDefinition<Maybe<int>> IntOpt(const BundleKey& key, Maybe<int> defaultValue);
/// Also takes a number, which is true unless it is 0. Anything else reads as false.
AttributeValueDefinition<bool> Bool(const BundleKey& key, bool defaultValue);

} // namespace AttributDefinition

/// The column names of the balance tables.
namespace MetaPredefinedAttributes {

/// A robot's attributes.
struct CharacterKeys {
    CharacterKeys();

    BundleKey HitPoints{"HP"};
    BundleKey BrakeForce{"BrakeForce"};
    BundleKey TurnSpeed{"TurnSpeed"};
    BundleKey TurnSpeedInPlace{"TurnSpeedInPlace"};
    BundleKey MaxAcceleration{"MaxAcceleration"};
    BundleKey MaxSpeed{"Speed"};
    BundleKey FreeFallForwardMaxAcceleration{"FreeFallForwardMaxAcceleration"};
    BundleKey FreeFallForwardMaxSpeed{"FreeFallForwardMaxSpeed"};
    BundleKey FreeFallReverseMaxAcceleration{"FreeFallReverseMaxAcceleration"};
    BundleKey FreeFallReverseMaxSpeed{"FreeFallReverseMaxSpeed"};
    BundleKey FreeFallSideMaxAcceleration{"FreeFallSideMaxAcceleration"};
    BundleKey FreeFallSideMaxSpeed{"FreeFallSideMaxSpeed"};
    BundleKey FreeFallTurnSpeed{"FreeFallTurnSpeed"};
    BundleKey VehicleReverseAngle{"VehicleReverseAngle"};
    BundleKey VehicleReverseSideAngle{"VehicleReverseSideAngle"};
    BundleKey ReverseMaxAcceleration{"ReverseMaxAcceleration"};
    BundleKey ReverseMaxSpeed{"ReverseMaxSpeed"};
    BundleKey SideMaxAcceleration{"SideMaxAcceleration"};
    BundleKey SideMaxSpeed{"SideMaxSpeed"};
    BundleKey HermitDotInstantDamage{"HermitDotInstantDamage"};
};

/// A weapon's attributes.
struct WeaponKeys {
    WeaponKeys();

    /// The keys of a secondary projectile, whose columns begin with `balancePrefix`. Prefixes stack.
    WeaponKeys With(std::string_view balancePrefix) const;

    // A secondary projectile has columns of its own for these.
    BundleKey Damage{"Damage"};
    BundleKey MultipleTargets{"TargetsCount"};
    BundleKey TimeBetweenShots{"TimeBetweenShots"};
    BundleKey TimeScalePoints{"TimeScalePoints"};
    BundleKey TimeScalePointsUpSpeed{"TimeScalePointsUpSpeed"};
    BundleKey TimeScalePointsDownSpeed{"TimeScalePointsDownSpeed"};
    BundleKey MinTimeBetweenShots{"MinTimeBetweenShots"};
    BundleKey MaxTimeBetweenShots{"MaxTimeBetweenShots"};
    BundleKey BurstSize{"BurstSize"};
    BundleKey ClipSize{"ClipSize"};
    BundleKey RoundsPerShot{"RoundsPerShot"};
    BundleKey ProjectilesInRound{"ProjectilesInRound"};
    BundleKey DelayBeforeShot{"DelayBeforeShot"};
    BundleKey ReloadIterationTime{"ReloadIterationTime"};
    BundleKey ReloadRoundsPerIteration{"ReloadRoundsPerIteration"};
    BundleKey StrayFactorHorizontal{"StrayFactorHorizontal"};
    BundleKey StrayFactorVertical{"StrayFactorVertical"};
    BundleKey AimDistance{"AimDistance"};
    BundleKey CustomRange{"CustomRange"};
    BundleKey ProjectileSpeed{"ProjectileSpeed"};

    // These it shares with its weapon.
    BundleKey TimeScaleKind{"TimeScaleKind"};
    BundleKey TimeScaleSamples{"TimeScaleSamples"};
    BundleKey TimeScaleResetAfterReloading{"TimeScaleResetAfterReloading"};
    BundleKey BurstShotDelay{"BurstShotDelay"};
    BundleKey HomingOriginalTrajectoryTime{"HomingOriginalTrajectoryTime"};
    BundleKey HomingMaxDistancePredict{"HomingMaxDistancePredict"};
    BundleKey HomingMinDistancePredict{"HomingMinDistancePredict"};
    BundleKey HomingMaxTimePrediction{"HomingMaxTimePrediction"};
    BundleKey HomingMinRotationSpeed{"HomingMinRotationSpeed"};
    BundleKey HomingMaxRotationSpeed{"HomingMaxRotationSpeed"};
    BundleKey HomingAimPointRadiusDispersion{"HomingAimPointRadiusDispersion"};
    BundleKey DynamicStartSpeed{"DynamicStartSpeed"};
    BundleKey DynamicEndSpeed{"DynamicEndSpeed"};
    BundleKey DynamicSpeedChangeTime{"DynamicSpeedChangeTime"};
    BundleKey Lifecycle{"Lifecycle"};
    BundleKey LifecycleValue{"LifecycleValue"};
    BundleKey AoeRadius{"AoeRadius"};
    BundleKey AoeIgnoreObstacles{"AoeIgnoreObstacles"};
    BundleKey HermitDotThreshold{"HermitDotThreshold"};
    BundleKey ReloadingAllowsShooting{"ReloadingAllowsShooting"};
};

/// The attributes of a faction's perks.
struct FactionAbilityKeys {
    FactionAbilityKeys();

    BundleKey Behaviour{"Behaviour"};
    BundleKey Regen{"Regen"};
    BundleKey Speed{"Speed"};
    BundleKey Duration{"Duration"};
    BundleKey ReactivationBarrier{"ReactivationBarrier"};
    BundleKey StackDamageMod{"StackDamageMod"};
    BundleKey StackActivationThresholdMod{"StackActivationThresholdMod"};
    BundleKey StackAdditionalCount{"StackAdditionalCount"};
    BundleKey RegenOnStack{"RegenOnStack"};
};

/// The attributes of the shield that a robot always wears.
struct EnergyShieldKeys {
    EnergyShieldKeys();

    BundleKey HitPoints{"EnergyShieldHitPoints"};
    BundleKey Cooldown{"EnergyShieldCooldown"};
    BundleKey HitPointsPerTick{"EnergyShieldHitPointsPerTick"};
    BundleKey TickTime{"EnergyShieldTickTime"};
};

/// The attributes of passive health regeneration.
struct VezavidRegenerationKeys {
    VezavidRegenerationKeys();

    BundleKey HitPointsPerTick{"RegenerationHitPointsPerTick"};
    BundleKey TickTime{"RegenerationTickTime"};
    BundleKey RegenerationSegments{"RegenerationSegments"};
};

inline const CharacterKeys Character;
inline const WeaponKeys Weapon;
inline const FactionAbilityKeys FactionAbility;
inline const EnergyShieldKeys EnergyShield;
inline const VezavidRegenerationKeys VezavidRegeneration;

} // namespace MetaPredefinedAttributes

} // namespace Qel::Lumo::Meta::Model
