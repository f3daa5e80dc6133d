#pragma once

#include <cstdint>
#include <functional>

#include "base/maybe.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "shared/combat/area_damage.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

/// The time between a weapon's shots, which shrinks as the weapon spins up.
struct WeaponShootingSpeedSettings {
    /// From the spin-up's progress to the speed: 0 is the slowest, 1 the fastest.
    std::function<float(float)> SpeedScale;
    float TimeScalePoints = 0;        ///< the points of a full spin-up; 0 for none
    float TimeScalePointsUpSpeed = 0; ///< points per second while shooting
    float TimeScalePointsDownSpeed = 0;
    float MinTimeBetweenShots = 0;
    float MaxTimeBetweenShots = 0;
    bool ResetSpeedAfterReloading = false;
};

/// Several shots for one pull of the trigger.
struct WeaponBurstModeDescription {
    std::uint32_t BurstSize = 0;
    float BurstShotDelay = 0; ///< seconds
};

/// How one axis of a weapon's spread grows while it fires and shrinks again. Times are seconds.
struct WeaponDynamicStrayDimensionSettings {
    /// From the progress to the weight of the balance's stray factor against `StartFactor`.
    std::function<float(float)> Stray;
    float StartFactor = 0;
    float ProgressTime = 0;
    float RollbackTime = 0;
    float RollbackDelay = 0;
};

/// An axis without settings has the balance's stray factor throughout.
struct WeaponDynamicStraySettings {
    Maybe<WeaponDynamicStrayDimensionSettings> Vertical;
    Maybe<WeaponDynamicStrayDimensionSettings> Horizontal;
};

/// Scatters the start and the speed of a shot's projectiles.
struct ProjectileRandomizationSettings {
    float radius = 1.25F;
    float directionOffset = 0;
    float speedScaleLow = 0.75F;
    float speedScaleUp = 1.25F;
};

/// Metres per second.
struct ConstantSpeed {
    float Speed = 0;
};

/// A speed that goes from start to end along a curve, within `SpeedChangeTime` seconds.
struct DynamicSpeed {
    Curve SpeedCurve;
    float StartSpeed = 0;
    float EndSpeed = 0;
    float SpeedChangeTime = 0;
};

/// How a projectile homes in, in seconds, degrees per second and metres.
struct HomingLaunchSettings {
    float OriginalTrajectoryTime = 0;
    float MinRotateSpeed = 0;
    float MaxRotateSpeed = 0;
    float MaxDistancePredict = 0;
    float MinDistancePredict = 0;
    float MaxTimePrediction = 0;
    float AimPointRadiusDispersion = 0;
};

/// The radius of a projectile, which goes from start to end along a curve over its life.
struct ProjectileVolumeSettings {
    std::function<float(float)> VolumeCurve;
    float StartVolume = 0;
    float EndVolume = 0;
};

/// How a projectile explodes.
struct AoeDamageSettings {
    float Radius = 0;
    bool IgnoreObstacles = false;
    bool DestroyOnEndOfLifeCycle = false; ///< it also explodes when it has hit nothing
};

} // namespace Qel::Lumo::Shared
