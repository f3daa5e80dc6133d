/*
 * Ties the default shooting numbers to their names in content, and combines the two burst numbers
 * with a weapon's attributes into burst settings.
 */
#include "shared/weapons/shooting_defaults.h"

#include "base/fields.h"

namespace Qel::Lumo::Shared {

void ShootingDefaults::Describe(Fields& fields) {
    // The quoted names are what content refers to, so renaming a member must leave its string
    // alone.
    fields("clipCapacity", clipCapacity);
    fields("roundsPerShot", roundsPerShot);
    fields("projectilesPerShot", projectilesPerShot);
    fields("beforeShotDelay", beforeShotDelay);
    fields("strayFactorHorizontal", strayFactorHorizontal);
    fields("strayFactorVertical", strayFactorVertical);
    fields("reloadIterationTime", reloadIterationTime);
    fields("reloadRoundsPerTick", reloadRoundsPerTick);
    fields("reloadAllowsShooting", reloadAllowsShooting);
    fields("randomization", randomization);
    fields("burstSize", burstSize);
    fields("burstShotDelay", burstShotDelay);
}

Maybe<WeaponBurstModeDescription> ShootingDefaults::CreateBurstSettings(const WeaponAttributes& attributes,
                                                                        const WeaponKeys& keys) const {
    // The attribute goes before the default: a configured size of 1 switches off a default burst
    // of 3. The initial size of 0 means no burst.
    const std::uint32_t size = attributes.GetUInt(keys.BurstSize, burstSize);
    if (size < 2) {
        return {};
    }
    return WeaponBurstModeDescription{size, attributes.GetFloat(keys.BurstShotDelay, burstShotDelay)};
}

void DescribeValue(Fields& fields, ProjectileRandomizationSettings& settings) {
    // Forms a record of its own, while `ShootingDefaults::Describe` adds its fields straight to
    // those of its holder.
    fields.BeginRecord();
    fields("radius", settings.radius);
    fields("directionOffset", settings.directionOffset);
    fields("speedScaleLow", settings.speedScaleLow);
    fields("speedScaleUp", settings.speedScaleUp);
    fields.EndRecord();
}

} // namespace Qel::Lumo::Shared
