/*
 * Drives weapon animations from the state of the weapon entity, which is polled in Watch.
 * WeaponAnimation reacts to changes in firing and in an empty magazine. WeaponAnimationV2 is a
 * state machine of idle, shooting and reloading, with an optional begin, loop and end for long
 * fire: SetState starts the clips, and the Update methods leave shooting through Rest. In both,
 * Begin must run before Watch, because it sets up the clip states that Watch uses. The barrel and
 * the reloading objects keep counters of their own.
 */
#include "client/battle/combat_views/weapons/weapon_animations.h"

#include "base/fields.h"
#include "base/random.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/log.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Ecs.Views.WeaponAnimation");

constexpr int SecondaryShotLayer = 123;

/// The speed at which the clip lasts from one shot to the next.
float SpeedInStep(const ClipState& clip, const WeaponShootingSpeedSettings& shooting, float speedScale) {
    // Zero means that no speed can be worked out, and it also avoids a division by zero.
    // WeaponAnimationV2::Begin tests for this value.
    if (shooting.MinTimeBetweenShots <= 0 || shooting.MaxTimeBetweenShots <= 0) {
        return 0;
    }
    // It blends speeds, not times. A clip of 0.5 s with 1 s and 0.25 s between shots runs at 0.5
    // to 2, and a scale of 0.5 gives 1.25.
    return Lerp(clip.Length() / shooting.MaxTimeBetweenShots, clip.Length() / shooting.MinTimeBetweenShots, speedScale);
}

/// Lets a looping clip finish its present turn.
void RunOut(ClipState& clip, float setBack = 0) {
    // Time in a loop may have run past the clip's length, which would put a clip that plays once
    // beyond its end. With a length of 0.5, a time of 3.2 becomes 0.2. A set-back makes the clip
    // end that much later.
    clip.time = Repeat(clip.time, clip.Length()) - setBack;
    clip.wrap = WrapMode::Once;
}

} // namespace

void WeaponAnimation::Describe(Fields& fields) {
    fields("animationComponent", _player);
    fields("shotAnimation", _shotAnimation);
    fields("syncShotAnimationWithShootingSpeed", _syncShotAnimationWithShootingSpeed);
    fields("secondaryShotAnimation", _secondaryShotAnimation);
    fields("reloadAnimation", _reloadAnimation);
    fields("fineSpeedScale", _fineSpeedScale);
}

void WeaponAnimation::Begin() {
    if (!_player) {
        Log.Warn("No animation component found on {0}", Object().Name());
        return;
    }
    // A clip that is not found leaves a null state, so later uses check for null.
    _shot = _player->FindState(_shotAnimation);
    _secondaryShot = _player->FindState(_secondaryShotAnimation);
    _reload = _player->FindState(_reloadAnimation);
    if (_shot == nullptr && _secondaryShot == nullptr && _reload == nullptr) {
        Log.Warn("No animations found on {0}", Object().Name());
    }
    // Two shot clips are mixed at half weight each, with the second on its own layer. A single
    // clip keeps the weight it has.
    if (_shot != nullptr && _secondaryShot != nullptr) {
        _secondaryShot->layer = SecondaryShotLayer;
        _shot->weight = _secondaryShot->weight = 0.5F;
    }
}

void WeaponAnimation::Watch(float) {
    if (!_player) {
        return;
    }
    if (IsBattleOver()) {
        _player->Stop();
        return;
    }
    // The speed is worked out again on each frame of firing, and before SetShooting, so that the
    // loop already starts at the right pace.
    if (_shot != nullptr && _syncShotAnimationWithShootingSpeed && IsFiringRounds()) {
        _shot->speed = _fineSpeedScale * SpeedInStep(*_shot, Weapon().weaponBalance().shootingSpeed, SpeedScale());
    }
    SetShooting(IsFiringRounds());

    const bool isEmpty = Weapon().weaponClip().rounds == 0;
    // Acts when the magazine becomes empty or stops being empty. Reloading is judged by the rounds
    // here, so topping up a magazine that still has rounds plays nothing, and the clip stops as
    // soon as rounds are back.
    if (_reload == nullptr || std::exchange(_isReloading, isEmpty) == isEmpty) {
        return;
    }
    if (isEmpty) {
        _reload->wrap = WrapMode::Once;
        _player->Play(_reload->name);
    } else {
        _player->Stop(_reload->name);
    }
}

void WeaponAnimation::SetShooting(bool isShooting) {
    // Without this check the clips would be played anew on each frame of firing.
    if (std::exchange(_isShooting, isShooting) == isShooting) {
        return;
    }
    for (ClipState* clip : {_shot, _secondaryShot}) {
        if (clip != nullptr && isShooting) {
            clip->wrap = WrapMode::Loop;
            _player->Play(clip->name);
        } else if (clip != nullptr) {
            RunOut(*clip);
        }
    }
}

void WeaponAnimationV2::Describe(Fields& fields) {
    fields.Required("animationComponent", _player);
    fields("shotRandomOffset", _shotRandomOffset);
    fields("idleAnimation", _idle.clip);
    fields("singleShotAnimation", _singleShot.clip);
    fields("syncShotAnimationWithShootingSpeed", _syncShotAnimationWithShootingSpeed);
    fields("canBreakAnimation", _canBreakAnimation);
    fields("beginShotAnimation", _beginShot.clip);
    fields("playBeginOnPreWarm", _playBeginOnPreWarm);
    fields("loopShotAnimation", _loopShot.clip);
    fields("maxLoopShotAnimation", _maxLoopShot.clip);
    fields("endShotAnimation", _endShot.clip);
    fields("reloadAnimationClip", _reload.clip);
    fields("isReloadingLoop", _isReloadingLoop);
}

void WeaponAnimationV2::Begin() {
    int number = 0;
    for (Role* role : {&_idle, &_singleShot, &_beginShot, &_loopShot, &_maxLoopShot, &_endShot, &_reload}) {
        // The counter rises just for roles that have a clip, and gives each state its own name,
        // which matters because clips are played and stopped by name. Roles without a clip get a
        // null state, so the clip must be tested before the state is used.
        role->state = role->clip ? &_player->AddClip(role->clip.Shared(), Format("Weapon{0}", number++)) : nullptr;
    }
    const WeaponBalanceComponent& balance = Weapon().weaponBalance();
    // In this case UpdateLoop would set the loop's speed to zero. A second loop or a burst avoids
    // it, as they do not use the time between shots there.
    if (_loopShot.clip && !_maxLoopShot.clip && !balance.burst &&
        SpeedInStep(*_loopShot.state, balance.shootingSpeed, 0) == 0) {
        Log.Error("Long shoot weapon animation has not delay between shoots option");
    }
    SetState(WeaponAnimationStateType::Idle);
}

void WeaponAnimationV2::Watch(float deltaTime) {
    using enum WeaponAnimationStateType;
    if (IsBattleOver()) {
        _player->Stop();
    } else if (_state == Shooting && _singleShot.clip) {
        UpdateSingleShot();
    } else if (_state == Shooting) {
        UpdateLongShot(deltaTime);
    } else if (TakeShot() || (_state == Idle && IsPreWarming())) {
        SetState(Shooting);
    } else if ((_state == Reloading) != (IsReloading() && _reload.clip)) {
        Rest();
    }
}

void WeaponAnimationV2::SetState(WeaponAnimationStateType state) {
    using enum WeaponAnimationStateType;
    // Leaving a long shot has to wind its loops down before the next clip starts. A single shot
    // has no loop to end.
    if (std::exchange(_state, state) == Shooting && !_singleShot.clip) {
        EndLoop();
    }
    if (state == Reloading) {
        Play(_reload, _isReloadingLoop ? WrapMode::Loop : WrapMode::Once);
        return;
    }
    // Takes a new baseline for TakeShot, so that rounds spent before this state do not count as a
    // new shot in it.
    _lastWeaponRounds = Weapon().hasWeaponClip() ? Weapon().weaponClip().rounds : 0;
    if (state == Idle) {
        Play(_idle, WrapMode::Loop);
    } else if (_singleShot.clip) {
        if (_syncShotAnimationWithShootingSpeed) {
            _singleShot.state->speed =
                SpeedInStep(*_singleShot.state, Weapon().weaponBalance().shootingSpeed, SpeedScale());
        }
        Play(_singleShot, WrapMode::Once, DrawOffset(_singleShot));
    } else if (_beginShot.clip) {
        _isInBeginState = true;
        Play(_beginShot, WrapMode::Once);
    } else {
        StartLoop();
    }
}

void WeaponAnimationV2::Rest() {
    SetState(IsReloading() && _reload.clip ? WeaponAnimationStateType::Reloading : WeaponAnimationStateType::Idle);
}

void WeaponAnimationV2::Play(const Role& role, WrapMode wrap, float time) const {
    if (role.clip) {
        role.state->wrap = wrap;
        role.state->time = time;
        _player->Play(role.state->name);
    }
}

float WeaponAnimationV2::DrawOffset(const Role& role) const {
    // Keeps the offset inside the clip: a draw of 0.7 on a clip of 0.5 s starts at 0.2.
    return role.clip && _shotRandomOffset > 0
               ? Repeat(Random::Shared().NextFloat(0, _shotRandomOffset), role.state->Length())
               : 0;
}

bool WeaponAnimationV2::TakeShot() {
    const std::uint32_t rounds = Weapon().weaponClip().rounds;
    // A shot is seen as a drop in rounds, such as 30 to 29. The stored count moves on whatever the
    // result, so a second call in the same frame finds no shot. A refill from 0 to 30 gives false
    // and just raises the baseline.
    return rounds < std::exchange(_lastWeaponRounds, rounds) && WeaponUtils::IsShooting(Weapon()) && !IsReloading();
}

bool WeaponAnimationV2::IsReloading() const {
    // A weapon that may shoot during its reload never counts as reloading here, so it does not
    // enter that state.
    return Weapon().isWeaponClipReloading() && !Weapon().weaponBalance().reloadAllowsShoot;
}

bool WeaponAnimationV2::IsPreWarming() const {
    return _playBeginOnPreWarm && Weapon().hasShotDelay();
}

void WeaponAnimationV2::UpdateSingleShot() {
    if (!_singleShot.state->isPlaying || (_canBreakAnimation && TakeShot())) {
        Rest();
    }
}

void WeaponAnimationV2::StartLoop() {
    _isInBeginState = false;
    // Both loops start at the same offset so that they match while they are blended. The second
    // starts at weight zero, and UpdateLoop raises it with the speed scale. The offset is kept for
    // the wait after firing.
    _currentOffset = DrawOffset(_loopShot);
    Play(_loopShot, WrapMode::Loop, _currentOffset);
    if (_maxLoopShot.clip) {
        _maxLoopShot.state->layer = 1;
        _maxLoopShot.state->weight = 0;
        Play(_maxLoopShot, WrapMode::Loop, _currentOffset);
    }
}

void WeaponAnimationV2::UpdateLongShot(float deltaTime) {
    if (_isInBeginState && !_beginShot.state->isPlaying) {
        StartLoop();
    } else {
        UpdateLoop();
    }
    if (IsPreWarming() || (WeaponUtils::IsShooting(Weapon()) && Weapon().weaponClip().rounds > 0 && !IsReloading())) {
        return;
    }

    // After firing, the rest of the offset is waited out, then the end clip plays and its length
    // is counted down, and then the weapon rests. An offset of 0.2 s and an end clip of 0.5 s take
    // about 0.7 s. Without an end clip it rests right after the offset.
    if (_currentOffset > 0) {
        _currentOffset -= deltaTime;
    } else if (_endShot.clip && !_finishTimer) {
        _finishTimer = _endShot.state->Length();
        Play(_endShot, WrapMode::Once);
    } else if (!_finishTimer || (*_finishTimer -= deltaTime) <= 0) {
        _finishTimer = {};
        Rest();
    }
}

void WeaponAnimationV2::UpdateLoop() const {
    if (!_loopShot.clip) {
        return;
    }
    const WeaponBalanceComponent& balance = Weapon().weaponBalance();
    ClipState& loop = *_loopShot.state;
    // With two loops the scale sets their shares: 0.3 gives 0.3 to the second loop and 0.7 to the
    // first. With one loop it sets the speed instead, and a burst fits the clip to its shot delay,
    // so 0.2 s over a delay of 0.1 s plays at 2.
    if (_maxLoopShot.clip) {
        _maxLoopShot.state->weight = SpeedScale();
        loop.weight = 1 - SpeedScale();
    } else {
        loop.speed = balance.burst ? loop.Length() / balance.burst->BurstShotDelay
                                   : SpeedInStep(loop, balance.shootingSpeed, SpeedScale());
    }
}

void WeaponAnimationV2::EndLoop() const {
    if (_loopShot.clip) {
        // The blend may have left this loop almost invisible, so its full weight is restored while
        // it finishes its turn.
        _loopShot.state->weight = 1;
        RunOut(*_loopShot.state, _currentOffset);
    }
    if (_maxLoopShot.clip) {
        _player->Stop(_maxLoopShot.state->name);
    }
}

void WeaponBarrelAnimation::Describe(Fields& fields) {
    fields.Required("barrel", _barrel);
    fields("rotationAxis", _rotationAxis);
    fields("rotationSpeed", _rotationSpeed);
    fields("rotationStopDelay", _rotationStopDelay);
}

void WeaponBarrelAnimation::Watch(float deltaTime) {
    // Firing keeps refilling the timer, so the barrel turns on for the stop delay after the last
    // frame of firing.
    _timeToStop = IsFiringRounds() ? _rotationStopDelay : _timeToStop - deltaTime;
    if (IsBattleOver() || (_timeToStop <= 0 && !IsFiringRounds())) {
        return;
    }
    _barrelAngle = Repeat(_barrelAngle + deltaTime * SpeedScale() * _rotationSpeed, 360);
    Vector3 angles;
    // The axis is used as an index into the vector, so its values must be 0 to 2.
    angles[static_cast<int>(_rotationAxis)] = _barrelAngle;
    _barrel->SetLocalEulerAngles(angles);
}

void WeaponReloadingAnimation::Describe(Fields& fields) {
    fields("reloadingObjects", _reloadingObjects);
    fields("reloadingAnimation", _reloadingAnimation);
    fields("fireAnimation", _fireAnimation);
}

void WeaponReloadingAnimation::Watch(float) {
    const std::ptrdiff_t rounds = Weapon().weaponClip().rounds;
    // Plays one object for each round gained, so a rise from 2 to 4 plays objects 2 and 3.
    while (_lastAmmo < rounds) {
        Play(_lastAmmo++, _reloadingAnimation);
    }
    while (_lastAmmo > rounds) {
        // Spent rounds count from the front: with four objects, going from 4 rounds to 2 plays
        // objects 0 and 1.
        Play(std::ssize(_reloadingObjects) - _lastAmmo--, _fireAnimation);
    }
}

void WeaponReloadingAnimation::Play(std::ptrdiff_t object, const std::string& clip) const {
    // Rounds may outnumber the objects. With 6 rounds and 4 objects the first shot asks for object
    // -2, which is skipped. The signed type makes this test possible.
    if (object >= 0 && object < std::ssize(_reloadingObjects)) {
        _reloadingObjects[object]->Play(clip);
    }
}

} // namespace Qel::Lumo::Client
