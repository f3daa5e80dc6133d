#pragma once

#include <string>
#include <vector>

#include "client/battle/combat_views/weapons/weapon_part.h"
#include "platform/animation/clip_player.h"

namespace Qel::Lumo::Client {

/// Loops one or two clips of its player while the weapon fires, and plays another when the clip is empty.
class WeaponAnimation final : public WeaponPart {
public:
    WeaponAnimation() : WeaponPart("Process.WeaponAnimation") {}
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Watch(float deltaTime) override;
    void SetShooting(bool isShooting);

    Ref<ClipPlayer> _player;
    std::string _shotAnimation;
    std::string _secondaryShotAnimation;
    std::string _reloadAnimation;
    bool _syncShotAnimationWithShootingSpeed = true;
    float _fineSpeedScale = 1;

    // Null where the player lacks the clip.
    ClipState* _shot = nullptr;
    ClipState* _secondaryShot = nullptr;
    ClipState* _reload = nullptr;
    bool _isShooting = false;
    bool _isReloading = false;
};

/// Animates a weapon as idle, shooting or reloading. It shoots with one clip for each shot or, without that, with a
/// loop between a beginning and an end.
class WeaponAnimationV2 final : public WeaponPart {
public:
    WeaponAnimationV2() : WeaponPart("Process.WeaponAnimationV2") {}
    void Describe(Fields& fields) override;

private:
    enum class WeaponAnimationStateType { Idle, Shooting, Reloading };

    /// A clip of the template, with its state in the player once the view is embedded.
    struct Role {
        AssetRef<AnimationClip> clip;
        ClipState* state = nullptr;
    };

    void Begin() override;
    void Watch(float deltaTime) override;
    void SetState(WeaponAnimationStateType state);
    void Rest();
    void Play(const Role& role, WrapMode wrap, float time = 0) const;
    float DrawOffset(const Role& role) const;

    /// Whether it has spent a round since this was last asked.
    bool TakeShot();
    bool IsReloading() const;
    bool IsPreWarming() const;

    void UpdateSingleShot();
    void StartLoop();
    void UpdateLongShot(float deltaTime);
    void UpdateLoop() const;
    void EndLoop() const;

    Ref<ClipPlayer> _player;
    float _shotRandomOffset = 0.2F; ///< seconds, so that like weapons do not move as one
    Role _idle, _singleShot, _beginShot, _loopShot, _maxLoopShot, _endShot, _reload;
    bool _syncShotAnimationWithShootingSpeed = true;
    bool _canBreakAnimation = false;
    bool _playBeginOnPreWarm = false;
    bool _isReloadingLoop = false;

    WeaponAnimationStateType _state = WeaponAnimationStateType::Idle;
    std::uint32_t _lastWeaponRounds = 0;
    bool _isInBeginState = false;
    float _currentOffset = 0;
    Maybe<float> _finishTimer;
};

enum class Axis { X, Y, Z };
QEL_ENUM_NAMES(Axis, X, Y, Z);

/// Spins a barrel while the weapon fires, and for a moment longer.
class WeaponBarrelAnimation final : public WeaponPart {
public:
    WeaponBarrelAnimation() : WeaponPart("Process.WeaponBarrelAnimation") {}
    void Describe(Fields& fields) override;

private:
    void Watch(float deltaTime) override;

    Ref<SceneObject> _barrel;
    Axis _rotationAxis = Axis::Z;
    float _rotationSpeed = 360; ///< degrees per second when spun up
    float _rotationStopDelay = 0.5F;
    float _barrelAngle = 0;
    float _timeToStop = 0;
};

/// Plays a clip on one object for each round that is loaded or fired. Rounds beyond its objects are not shown.
class WeaponReloadingAnimation final : public WeaponPart {
public:
    WeaponReloadingAnimation() : WeaponPart("Process.WeaponReloadingAnimation") {}
    void Describe(Fields& fields) override;

private:
    void Watch(float deltaTime) override;
    void Play(std::ptrdiff_t object, const std::string& clip) const;

    std::vector<Ref<ClipPlayer>> _reloadingObjects;
    std::string _reloadingAnimation;
    std::string _fireAnimation;
    std::ptrdiff_t _lastAmmo = 0;
};

} // namespace Qel::Lumo::Client
