#pragma once

#include <cstdint>

#include "shared/loadout/weapon_attributes.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Lumo::Shared {

/// The numbers that content gives a weapon, or a projectile that shoots, for where the configuration has none.
struct ShootingDefaults {
    /// Lists them among the fields of the record or component that has them.
    void Describe(Fields& fields);

    /// Absent for bursts of less than two shots.
    Maybe<WeaponBurstModeDescription> CreateBurstSettings(const WeaponAttributes& attributes,
                                                          const WeaponKeys& keys) const;

    std::uint32_t clipCapacity = 100;
    std::uint32_t roundsPerShot = 1;
    std::uint32_t projectilesPerShot = 1;
    float beforeShotDelay = 0;
    float strayFactorHorizontal = 1;
    float strayFactorVertical = 1;
    float reloadIterationTime = 5;
    std::uint32_t reloadRoundsPerTick = 1;
    bool reloadAllowsShooting = false;
    Maybe<ProjectileRandomizationSettings> randomization;
    std::uint32_t burstSize = 0;
    float burstShotDelay = 0;
};

void DescribeValue(Fields& fields, ProjectileRandomizationSettings& settings);

} // namespace Qel::Lumo::Shared
