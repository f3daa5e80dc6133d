#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "shared/foundation/any_ref.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Lumo::Shared {

struct HitDescription;
class IProjectileFactory;
class IProjectileHitResolverFactory;
class IProjectileLifeCycle;

/// A weapon's numbers at its level and perks, in seconds and metres. The server leaves the projectile's empty.
struct WeaponBalanceComponent {
    int damage = 0;
    std::shared_ptr<const HitDescription> hit;
    WeaponShootingSpeedSettings shootingSpeed;
    bool reloadAllowsShoot = false;
    float delayBeforeShot = 0;
    Maybe<WeaponBurstModeDescription> burst;
    bool lockRotation = false;
    std::uint32_t reloadRoundsPerIteration = 0;
    float reloadIterationTime = 0;
    float aimDistance = 0;
    std::uint32_t clipSize = 0;
    bool dontShootWithoutTarget = false;
    std::uint32_t roundsPerShot = 0;
    std::uint32_t projectilesInRound = 0;
    float customRange = 0;
    float strayFactorHorizontal = 0;
    float strayFactorVertical = 0;
    Maybe<ProjectileRandomizationSettings> randomization;
    std::vector<AnyRef<IProjectileFactory>> projectileFactories;
    Maybe<ConstantSpeed> constantSpeed;
    Maybe<DynamicSpeed> dynamicSpeed;
    Maybe<HomingLaunchSettings> homingSettings;
    AnyRef<IProjectileLifeCycle> projectileLifeCycle;
    AnyRef<IProjectileHitResolverFactory> hitResolverFactory;
};

/// The balances of the weapon's shooting projectiles, by balance prefix.
struct WeaponBalanceCacheComponent {
    OrderedMap<std::string, WeaponBalanceComponent> values;
};

/// Spread that grows while the weapon fires. Each progress lies in 0..1; the delays are seconds.
struct WeaponDynamicStrayComponent {
    WeaponDynamicStraySettings settings;
    float verticalProgress = 0;
    float horizontalProgress = 0;
    bool tookVerticalInThisFrame = false;
    bool tookHorizontalInThisFrame = false;
    float verticalRollbackDelay = 0;
    float horizontalRollbackDelay = 0;
};

} // namespace Qel::Lumo::Shared
