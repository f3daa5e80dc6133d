#pragma once

#include "client/battle/combat_views/sounds/sound_tracker.h"
#include "ecs_world/fwd.h"

namespace Qel::Lumo::Client {

/// A tracker of a weapon. Like weapons that share a voice sound as one, from their robot.
class SoundTrackerUniqSoundSubViewController : public SoundTracker, public ISubViewOnAfterExecute {
protected:
    explicit SoundTrackerUniqSoundSubViewController(SoundGroupIds group) : _voice(group, "") {}

    void Begin() override;
    SceneObject* Emitter() const;
    std::uint32_t Shots() const;
    std::uint32_t Rounds() const;

    /// False when a like weapon has the voice.
    bool TrySendOneShot(SoundEvents event) const;
    bool TryHoldVoice() const;
    void ReleaseVoice() const;

    std::uint32_t _lastShotCount = 0;
    std::uint32_t _lastRoundsCount = 0;

private:
    SoundMapControllerPart::Voice _voice;
    Ref<SoundMapControllerPart> _robotSounds;
};

/// Plays each shot or, where they come faster than `delayBorder`, one continuous sound.
class SoundTrackerShootingSubViewController final : public SoundTrackerUniqSoundSubViewController {
public:
    SoundTrackerShootingSubViewController() : SoundTrackerUniqSoundSubViewController(SoundGroupIds::WeaponShoot) {}

    void Describe(Fields& fields) override;
    void OnAfterExecute(float deltaTime) override;
    void OnDeactivate(ClientEntity&) override { StopContinuous(); }

private:
    float ShotDelay() const;
    void PlayShot(float delay);
    void StopContinuous();

    float _delayBorder = 0.1F;
    bool _isContinuous = false;
};

/// Plays the reloading of the local player's weapons.
class SoundTrackerReloadingSubViewController final : public SoundTrackerUniqSoundSubViewController {
public:
    SoundTrackerReloadingSubViewController() : SoundTrackerUniqSoundSubViewController(SoundGroupIds::WeaponReload) {}

    void OnAfterExecute(float deltaTime) override;

private:
    void TrackAutoReloading();

    bool _wasReloading = false;
};

/// Plays a projectile's flight.
class SoundTrackerProjectileSubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void OnExecute(float) override { _isStarted = _isStarted || Send(SoundEvents::StartProjectileFly); }
    void OnDeactivate(ClientEntity&) override { Send(SoundEvents::FinishProjectileFly); }

private:
    void Begin() override { _isStarted = false; }

    bool _isStarted = false;
};

} // namespace Qel::Lumo::Client
