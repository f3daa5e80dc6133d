/*
 * Numbers the sound events and parameters of entities in one enum, with a name table beside it
 * that repeats the enumerators in the same order. The values serve as keys of `eventMaps` in
 * `SoundMapComponent`, which pairs a key with the text name of a sound. No enumerator has an
 * explicit value, so position alone sets the number, and the enum and the name list have to change
 * together.
 */
#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Lumo::Shared {

/// What an entity can make a sound for, or set a sound's parameter by. Each template says what these are called in the
/// sound table.
// clang-format off
enum class SoundEvents : std::int32_t {
    // Counting starts at 0 here, so a value-initialised `SoundEvents` is `ObjectActivated`; no
    // enumerator stands for the absence of a sound. An enumerator put in the middle raises the
    // numbers after it by one: a new one before `MoveSpeedForward` would move that from 2 to 3.
    ObjectActivated, ObjectDeactivated, MoveSpeedForward, MoveSpeedStrafe, LandingFromHeight, StartTowerRotation,
    FinishTowerRotation, StartBodyRotation, FinishBodyRotation, FootStepOnGround, FootStepOffGround, MoveStart,
    MoveFinish, OneShot, StartShoot, FinishShoot, DelayBetweenShots, StartReloading, FinishReloading, ProjectileHit,
    StartProjectileFly, FinishProjectileFly, AutoReloading, TowerRotationTime, BodyRotationTime, ObjectDestroyed,
    TakeHit, StartJump, FinishJump, Jump, PreparingJump, StepStrength, StartInvisible, FinishInvisible,
    JumperAbilityBigNozzlesStrength, JumperAbilitySmallNozzlesStrength, BeaconCapturedByEnemyTeam,
    BeaconCapturedByOurTeam, BeaconCapturingBegin, BeaconCapturingFinish, BeaconCaptureProgress,
    StartVerticalRotation, FinishVerticalRotation, VerticalRotationTime, StartTransportModeAbility,
    FinishTransportModeAbility, StartDaruviAbility, FinishDaruviAbility, StartUltraShieldAbility,
    FinishUltraShieldAbility, StartHankAbility, FinishHankAbility, StartInRadius, StopInRadius, StartHealing,
    // `FinishIdle` is 59, so one added after it leaves the existing numbers as they are.
    StopHealing, HoverStartGliding, HoverFinishGliding, StartIdle, FinishIdle
};
// clang-format on
QEL_ENUM_NAMES(SoundEvents, ObjectActivated, ObjectDeactivated, MoveSpeedForward, MoveSpeedStrafe, LandingFromHeight,
               StartTowerRotation, FinishTowerRotation, StartBodyRotation, FinishBodyRotation, FootStepOnGround,
               FootStepOffGround, MoveStart, MoveFinish, OneShot, StartShoot, FinishShoot, DelayBetweenShots,
               StartReloading, FinishReloading, ProjectileHit, StartProjectileFly, FinishProjectileFly, AutoReloading,
               TowerRotationTime, BodyRotationTime, ObjectDestroyed, TakeHit, StartJump, FinishJump, Jump,
               PreparingJump, StepStrength, StartInvisible, FinishInvisible, JumperAbilityBigNozzlesStrength,
               JumperAbilitySmallNozzlesStrength, BeaconCapturedByEnemyTeam, BeaconCapturedByOurTeam,
               BeaconCapturingBegin, BeaconCapturingFinish, BeaconCaptureProgress, StartVerticalRotation,
               FinishVerticalRotation, VerticalRotationTime, StartTransportModeAbility, FinishTransportModeAbility,
               StartDaruviAbility, FinishDaruviAbility, StartUltraShieldAbility, FinishUltraShieldAbility,
               StartHankAbility, FinishHankAbility, StartInRadius, StopInRadius, StartHealing, StopHealing,
               HoverStartGliding, HoverFinishGliding, StartIdle, FinishIdle);

} // namespace Qel::Lumo::Shared
