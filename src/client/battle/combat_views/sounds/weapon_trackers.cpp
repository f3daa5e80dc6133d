/*
 * Compares a weapon's shot and round counts with those last seen and turns the differences into
 * shooting and reloading sounds. Begin looks up the robot's sound part if the weapon is marked for
 * shared voices; one-shots and continuous sounds then need its grant and play from its object.
 * Without that part each request is granted and the weapon's own object is the emitter. Shooting
 * switches between single shots and one held sound, while reloading is followed for the local
 * character alone.
 */
#include "client/battle/combat_views/sounds/weapon_trackers.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/motion/character_utils.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {

void SoundTrackerUniqSoundSubViewController::Begin() {
    _voice.second = ToText(Tracked().weapon().id);
    // Shots fired before this view took over the weapon must not count as new.
    _lastShotCount = Shots();
    const auto* own = Body().Find<SoundMapControllerPart>();
    const ClientEntity* robot =
        own != nullptr && own->IsUniqWeaponSounds() ? Client().FindEntity(Tracked().parent().Value) : nullptr;
    const IViewController* view = robot != nullptr ? ViewControllerCompanion::FindView(*robot) : nullptr;
    _robotSounds = view != nullptr ? view->Transform().Find<SoundMapControllerPart>() : nullptr;
}

SceneObject* SoundTrackerUniqSoundSubViewController::Emitter() const {
    return _robotSounds ? &_robotSounds->Object() : &Object();
}

std::uint32_t SoundTrackerUniqSoundSubViewController::Shots() const {
    return Tracked().hasShotsCount() ? Tracked().shotsCount().value : 0;
}

std::uint32_t SoundTrackerUniqSoundSubViewController::Rounds() const {
    return Tracked().hasWeaponClip() ? Tracked().weaponClip().rounds : 0;
}

// True means that the voice was granted, even if the map has no name for the event.
bool SoundTrackerUniqSoundSubViewController::TrySendOneShot(SoundEvents event) const {
    const bool isGranted = !_robotSounds || _robotSounds->UseAttemptPlayOneShotUniqSoundInThisFrame(_voice);
    if (isGranted) {
        Send(event, {Emitter()});
    }
    return isGranted;
}

bool SoundTrackerUniqSoundSubViewController::TryHoldVoice() const {
    return !_robotSounds || _robotSounds->UseAttemptPlayLongUniqSoundInThisFrame(_voice, Object());
}

void SoundTrackerUniqSoundSubViewController::ReleaseVoice() const {
    if (_robotSounds) {
        _robotSounds->ClearBlockingObject(_voice, Object());
    }
}

void SoundTrackerShootingSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("delayBorder", _delayBorder);
}

void SoundTrackerShootingSubViewController::OnAfterExecute(float) {
    const WeaponBalanceComponent& balance = Tracked().weaponBalance();
    const bool isShooting =
        WeaponUtils::IsShooting(Tracked()) && (!Tracked().isWeaponClipReloading() || balance.reloadAllowsShoot);
    const bool hasFired = std::exchange(_lastShotCount, Shots()) != Shots();
    // An empty clip ends the continuous sound when rounds load too slowly to sustain it: at the
    // default border of 0.1, an iteration of 0.5 stops it and one of 0.05 does not.
    if ((!isShooting && !hasFired) || (Rounds() == 0 && balance.reloadIterationTime > _delayBorder)) {
        StopContinuous();
    }
    if (hasFired) {
        PlayShot(ShotDelay());
    }
    // This must follow PlayShot, because ShotDelay compares the clip before this frame with the
    // clip now.
    _lastRoundsCount = Rounds();
}

float SoundTrackerShootingSubViewController::ShotDelay() const {
    const WeaponBalanceComponent& balance = Tracked().weaponBalance();
    if (Rounds() == 0 && _lastRoundsCount == 0 && balance.reloadAllowsShoot) {
        // Each round is fired as it is loaded.
        return balance.reloadIterationTime;
    }
    if (balance.burst && Tracked().hasWeaponBurstSize()) {
        return balance.burst->BurstShotDelay;
    }
    const WeaponShootingSpeedSettings& speed = balance.shootingSpeed;
    // With no speed configured the border itself is returned, which PlayShot counts as slow enough
    // for single shots.
    return speed.MinTimeBetweenShots <= 0 && speed.MaxTimeBetweenShots <= 0
               ? _delayBorder
               : ShootingSpeedResolver::GetWeaponShootDelay(Tracked(), speed);
}

void SoundTrackerShootingSubViewController::PlayShot(float delay) {
    if (delay >= _delayBorder) {
        StopContinuous();
        TrySendOneShot(SoundEvents::OneShot);
        return;
    }
    // The delay is set before StartShoot, so the sound begins with the right value, and each later
    // shot refreshes it.
    Set(SoundEvents::DelayBetweenShots, delay, Emitter());
    // A weapon refused the voice asks again at its next shot, and so can take over once the holder
    // has released it.
    if (!_isContinuous && TryHoldVoice()) {
        _isContinuous = true;
        Send(SoundEvents::StartShoot, {Emitter()});
    }
}

void SoundTrackerShootingSubViewController::StopContinuous() {
    // Only a weapon that started the sound finishes it and gives the voice back, so repeated calls
    // do no harm.
    if (std::exchange(_isContinuous, false)) {
        Send(SoundEvents::FinishShoot, {Emitter()});
        ReleaseVoice();
    }
}

void SoundTrackerReloadingSubViewController::OnAfterExecute(float) {
    if (!CharacterUtils::IsLocalCharacter(EcsContexts(), Tracked())) {
        return;
    }
    if (const bool isReloading = Tracked().isWeaponClipReloading();
        std::exchange(_wasReloading, isReloading) != isReloading) {
        if (isReloading) {
            TrySendOneShot(SoundEvents::StartReloading);
        } else {
            Send(SoundEvents::FinishReloading, {Emitter()});
        }
    }
    if (Tracked().weaponBalance().reloadAllowsShoot) {
        TrackAutoReloading();
    }
}

void SoundTrackerReloadingSubViewController::TrackAutoReloading() {
    if (!WeaponUtils::IsShooting(Tracked())) {
        // A refused sound leaves the old count, so it is tried again next frame: going from 3 to 4
        // rounds, a grant stores 4, while a refusal keeps 3. A falling count is simply followed.
        if (Rounds() <= _lastRoundsCount || TrySendOneShot(SoundEvents::AutoReloading)) {
            _lastRoundsCount = Rounds();
        }
    } else if (std::exchange(_lastShotCount, Shots()) != Shots()) {
        // A shot with the clip empty before and after means that a round was loaded and fired in
        // between. A drop from 1 to 0 is an ordinary shot and stays silent.
        if (std::exchange(_lastRoundsCount, Rounds()) == 0 && Rounds() == 0) {
            TrySendOneShot(SoundEvents::AutoReloading);
        }
    }
}

} // namespace Qel::Lumo::Client
