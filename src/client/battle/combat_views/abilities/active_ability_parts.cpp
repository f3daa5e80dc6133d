/*
 * Shows abilities on robots by polling entity state every frame and turning it into animator
 * values, particles, materials and sounds. Begin brings a part into its switched-off look; Update
 * then eases a progress value towards its target and compares with the previous frame to find what
 * must happen only once. Parts that need an ability or drone entity look for it on each frame
 * until it appears and then keep the reference. The remembered state is written after the
 * comparisons that use it, an order the methods depend on.
 */
#include "client/battle/combat_views/abilities/active_ability_parts.h"

#include "base/fields.h"
#include "client/battle/combat_views/sounds/sound_map.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/damage/health_info_aggregates.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/sight.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

/// The robot's ability with that record, as the server sent it.
template <class Record>
ServerEntity* FindServerAbility(Contexts& contexts, const ClientEntity& character) {
    // The client entity's id is used as the parent id in the server context. The first child that
    // has both an ability and the record is taken; with none the result is null.
    for (ServerEntity& child : contexts.server().GetEntitiesWithParent(character.entityIdentity().value)) {
        if (child.hasAbility() && child.Find<Record>() != nullptr) {
            return &child;
        }
    }
    return nullptr;
}

void SendSound(Contexts& contexts, const ClientEntity& character, SoundEvents event) {
    // The character arrives as const, so the entity is looked up again by id to get one that can
    // be changed. If it is not found, no sound is sent.
    if (ClientEntity* entity = contexts.client().FindEntity(character.entityIdentity().value)) {
        SoundMapComponentHelper::TrySendSoundEvent(contexts.client(), *entity, event);
    }
}

} // namespace

void HankAnimationControllerPart::Describe(Fields& fields) {
    fields("animator", _animator);
    fields("speed", _speed);
    fields("particleSystems", _particleSystems);
}

void HankAnimationControllerPart::Begin() {
    for (const Ref<SceneObject>& system : _particleSystems) {
        _particles.Add(system);
    }
    _particles.SwitchHard(false);
}

void HankAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    if (!_initialized) {
        ServerEntity* ability = FindServerAbility<HankAbilityComponent>(contexts, character);
        // The ability may reach the client later than the robot. Until then nothing is animated,
        // and the search is repeated on the next frame.
        if (ability == nullptr) {
            return;
        }
        _ability = *ability;
        _initialized = true;
    }
    // An empty reference counts as inactive, so the run blends out instead of freezing. The search
    // is not repeated, as _initialized stays true.
    const bool isActive = _ability && _ability->isActive();
    if (const float target = isActive ? 1 : 0; _run != target) {
        // MoveTowards stops exactly on the target, which makes the comparison above a sound end
        // test. With _speed 2 and frames of 0.1 seconds the run moves 0.2 a frame and arrives
        // after five.
        _run = MoveTowards(_run, target, _speed * deltaTime);
        if (_animator) {
            _animator->SetFloat("RunProgress", _run);
        }
    }
    // Everything below belongs to a change of state and happens once for each. The blend has to
    // stay above this return because it goes on for many frames after the change.
    if (std::exchange(_wasActive, isActive) == isActive) {
        return;
    }
    if (_animator) {
        _animator->SetBool("IsAbilityActive", isActive);
        if (isActive) {
            // The trigger marks the moment of activation, while the boolean holds for as long as
            // the ability runs.
            _animator->SetTrigger("AbilityActivated");
        }
    }
    _particles.Switch(isActive);
    SendSound(contexts, character, isActive ? SoundEvents::StartHankAbility : SoundEvents::FinishHankAbility);
}

void LeaperJumpAnimationControllerPart::Describe(Fields& fields) {
    fields("animationParam", _animationParam);
    fields("animator", _animator);
    fields("resetTime", _resetTime);
    fields("jets", _jets);
}

void LeaperJumpAnimationControllerPart::Begin() {
    // The mech part is optional; SetSnap does nothing when it was not found on this object.
    _mech = Object().Find<MechAnimatorViewControllerPart>();
    for (const Ref<SceneObject>& jet : _jets) {
        _flames.Add(jet);
    }
    _flames.SwitchHard(false);
}

void LeaperJumpAnimationControllerPart::SetParameter(int value) const {
    if (_animator) {
        _animator->SetInt(_animationParam, value);
    }
}

void LeaperJumpAnimationControllerPart::SetSnap(bool isDisabled) const {
    if (_mech) {
        _mech->SetForceDisableSnap(isDisabled);
    }
}

void LeaperJumpAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    // A character without the component reads as Unknown, which is neither aiming nor jumping and
    // so ends a leap in progress.
    const PhysicsMoveBehaviourKind kind = character.hasPhysicsMoveBehaviour()
                                              ? character.physicsMoveBehaviour().behaviourKind
                                              : PhysicsMoveBehaviourKind::Unknown;
    const bool isAim = kind == PhysicsMoveBehaviourKind::LeaperAim;
    const bool isJump = kind == PhysicsMoveBehaviourKind::LeaperJump;
    const bool isStarting = (isAim && !_wasAim) || (isJump && !_wasJump);
    if (isAim && !_wasAim) {
        SetSnap(true);
        SetParameter(1);
        _abilityStarted = true;
    } else if (isJump && !_wasJump) {
        _abilityStarted = true;
        SetParameter(2);
        SendSound(contexts, character, SoundEvents::Jump);
    } else if (!isStarting && !isJump && (_wasJump || (!isAim && _abilityStarted))) {
        // Reached when a jump has ended, or when aiming was given up without one. After a jump
        // _wasJump is true, and after an abandoned aim _abilityStarted still is. Both are false on
        // the next frame, so the landing step runs once.
        SetSnap(false);
        SetParameter(3);
        _abilityStarted = false;
        _reset = _resetTime;
    }
    // The subtraction sits in the condition, so the timer counts only while positive and fires on
    // the frame that reaches zero. The landing frame counts already: with a _resetTime of 2 and
    // frames of 0.5 seconds, the parameter returns to 0 on the fourth Update.
    if (_reset > 0 && (_reset -= deltaTime) <= 0) {
        SetParameter(0);
    }
    // May be called every frame, since the group ignores a repeated state.
    _flames.Switch(isJump);
    _wasAim = isAim;
    _wasJump = isJump;
}

void TransportModeAnimationControllerPart::Describe(Fields& fields) {
    fields("particleSystems", _particleSystems);
    fields("gameObjects", _gameObjects);
    fields("windRenderer", _windRenderer);
}

void TransportModeAnimationControllerPart::Begin() {
    if (_windRenderer) {
        // The material's alpha must be read before it is set to zero on the next line; otherwise
        // _shownAlpha would be 0 and the wind would stay invisible.
        _shownAlpha = _windRenderer->OwnMaterial()->GetFloat(MaterialProperty::Alpha);
        _windRenderer->OwnMaterial()->SetFloat(MaterialProperty::Alpha, 0);
    }
    _alpha = 0;
    ShowGameObjects(false);
    for (const Ref<SceneObject>& system : _particleSystems) {
        _trails.Add(system);
    }
    _trails.SwitchHard(false);
}

void TransportModeAnimationControllerPart::ShowGameObjects(bool isShown) const {
    for (const Ref<SceneObject>& object : _gameObjects) {
        if (object) {
            object->SetActive(isShown);
        }
    }
}

void TransportModeAnimationControllerPart::Update(Contexts&, const ClientEntity& character, float deltaTime) {
    const bool isActive = character.hasPhysicsMoveBehaviour() &&
                          character.physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::TransportMode;
    if (const float target = isActive ? 1 : 0; _alpha != target) {
        // There is no speed factor, so a full fade takes one second either way.
        _alpha = MoveTowards(_alpha, target, deltaTime);
        if (_windRenderer) {
            // With a _shownAlpha of 0.4 the material gets 0.4 when _alpha is 0.5, and 0.8 when
            // _alpha is 1.
            _windRenderer->OwnMaterial()->SetFloat(MaterialProperty::Alpha, 2 * _shownAlpha * _alpha);
        }
        // The wind's direction is chosen only on the frame the mode starts. A robot that changes
        // its driving direction later keeps the wind as it was.
        if (isActive && !_wasActive) {
            if (_windRenderer) {
                const SceneObject& body = Object();
                const bool isReverse = ReverseMovementComponentHelper::IsReverse(
                    character, body.EulerAngles().y, SightComponentHelper::GetViewAngle(character));
                _windRenderer->Object().SetLocalEulerAngles({0, isReverse ? 180.0F : 0, 0});
            }
            ShowGameObjects(true);
        } else if (!isActive && _alpha <= 0) {
            // The objects outlast the mode until the fade has run out. This happens in the same
            // pass that brings _alpha to 0, because later frames find the target reached and skip
            // the block.
            ShowGameObjects(false);
        }
    }
    if (isActive != _wasActive) {
        _trails.Switch(isActive);
    }
    _wasActive = isActive;
}

void DaruviAnimationControllerPart::Describe(Fields& fields) {
    fields("layerName", _layerName);
    fields("animationParam", _animationParam);
    fields("animator", _animator);
    fields("speed", _speed);
    fields("selfVfx", _selfVfx);
    fields("allyVfx", _allyVfx);
    fields("enemyVfx", _enemyVfx);
    fields("showCurve", _showCurve);
    fields("hideCurve", _hideCurve);
    fields("showSpeed", _showSpeed);
    fields("hideSpeed", _hideSpeed);
}

void DaruviAnimationControllerPart::Begin() {
    for (const Ref<SceneObject>& effect : {_selfVfx, _allyVfx, _enemyVfx}) {
        if (effect) {
            effect->SetActive(false);
        }
    }
    // Makes the next Update choose the effect anew, as the part may now belong to another robot.
    _isPicked = false;
}

void DaruviAnimationControllerPart::PickEffect(Contexts& contexts, const ClientEntity& character) {
    // The choice is made once per embedding and is not revised if teams change afterwards.
    _isPicked = true;
    const RukActorId local = contexts.client().localPlayer().Id;
    if (character.hasOwnerId() && character.ownerId().Value == local) {
        _effect = _selfVfx;
        return;
    }
    const ServerEntity* mine = contexts.server().FindActor(local);
    const ServerEntity* theirs =
        character.hasOwnerId() ? contexts.server().FindActor(character.ownerId().Value) : nullptr;
    // Only two known and equal teams make an ally. If an owner, actor or team is missing on either
    // side, the robot gets the enemy effect.
    const bool isAlly = mine != nullptr && theirs != nullptr && mine->hasTeam() && theirs->hasTeam() &&
                        mine->team().value == theirs->team().value;
    _effect = isAlly ? _allyVfx : _enemyVfx;
}

void DaruviAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    if (!_isPicked) {
        PickEffect(contexts, character);
    }
    if (!_initialized) {
        for (const ClientEntity& child : contexts.client().GetEntitiesWithParent(character.entityIdentity().value)) {
            if (child.hasDaruviAbility()) {
                // The client child tells which ability is meant, but its activity is read from the
                // server entity with the same id. If that one is not there yet, the loop goes on
                // and the search is repeated next frame.
                if (ServerEntity* mirror = contexts.server().FindEntity(child.entityIdentity().value)) {
                    _ability = *mirror;
                    _initialized = true;
                    break;
                }
            }
        }
        if (!_initialized) {
            return;
        }
    }
    const bool isActive = _ability && _ability->isActive();
    _weight = MoveTowards(_weight, isActive ? 1.0F : 0.0F, _speed * deltaTime);
    if (_animator) {
        _animator->SetFloat(_animationParam, _weight);
        // A negative index means that the animator has no layer of that name; then only the
        // parameter follows the weight.
        if (const int layer = _animator->LayerIndex(_layerName); layer >= 0) {
            _animator->SetLayerWeight(layer, _weight);
        }
    }
    // Must run before _wasActive is updated, since UpdateEffect compares with it to recognise the
    // first active frame.
    UpdateEffect(isActive, deltaTime);
    if (isActive != _wasActive) {
        SendSound(contexts, character, isActive ? SoundEvents::StartDaruviAbility : SoundEvents::FinishDaruviAbility);
    }
    _wasActive = isActive;
}

void DaruviAnimationControllerPart::UpdateEffect(bool isActive, float deltaTime) {
    if (!_effect) {
        return;
    }
    // Sets the world rotation, so the effect does not turn with the robot. It stands above the
    // early return because it must also hold while the effect is fully shown.
    _effect->SetRotation(Quaternion::Identity);
    if ((isActive && _progress >= 1) || (!isActive && _progress <= 0)) {
        return;
    }
    _progress = MoveTowards(_progress, isActive ? 1.0F : 0.0F, (isActive ? _showSpeed : _hideSpeed) * deltaTime);
    // Both curves are read by the same progress, which runs from 1 down to 0 while hiding. With
    // the default linear curves a progress of 0.25 gives a quarter of the size. If the ability is
    // switched midway, the progress continues from where it was, on the other curve.
    _effect->SetLocalScale(Vector3::One * (isActive ? _showCurve : _hideCurve).Evaluate(_progress));
    // The scale is already set when the object is switched on, so it does not appear for a frame
    // at an old size.
    if (isActive && !_wasActive) {
        _effect->SetActive(true);
        for (ParticleSystem* system : _effect->FindAllInChildren<ParticleSystem>()) {
            system->Play(WithChildren::No);
        }
    } else if (!isActive && _progress <= 0) {
        // Only a fully shrunken effect is switched off; doing it when the ability ends would cut
        // the hide curve short.
        _effect->SetActive(false);
    }
}

void SwarmAnimationControllerPart::Describe(Fields& fields) {
    fields("layerName", _layerName);
    fields("animationParam", _animationParam);
    fields("animator", _animator);
    fields("weaponAbilitySlot", _weaponAbilitySlot);
}

void SwarmAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    if (!_initialized) {
        const RukEntityId id = character.entityIdentity().value;
        ClientEntity* drone = WeaponUtils::GetWeaponActivatedByAbility(contexts.client(), id, _weaponAbilitySlot);
        // Both the drone and its activating ability must exist before the search ends, though only
        // the drone is kept.
        if (drone == nullptr ||
            WeaponUtils::GetWeaponActivationAbility(contexts.client(), id, _weaponAbilitySlot) == nullptr) {
            return;
        }
        _drone = *drone;
        _initialized = true;
    }
    // Holding fire is not enough: an empty or reloading clip closes the hives, and a drone without
    // a clip counts as not shooting. hasWeaponClip has to be asked before the rounds are read.
    const bool isShooting = _drone && WeaponUtils::IsShooting(*_drone) && _drone->hasWeaponClip() &&
                            _drone->weaponClip().rounds > 0 && !_drone->isWeaponClipReloading();
    _weight = MoveTowards(_weight, isShooting ? 1.0F : 0.0F, deltaTime);
    if (_animator) {
        _animator->SetBool(_animationParam, isShooting);
        if (const int layer = _animator->LayerIndex(_layerName); layer >= 0) {
            _animator->SetLayerWeight(layer, _weight);
        }
    }
}

void LifeStealAuraPart::Describe(Fields& fields) {
    // The field's name comes from the derived class's constructor, so each kind of aura reads its
    // object from its own key.
    fields(_auraField, _aura);
    fields("showSpeed", _showSpeed);
    fields("hideSpeed", _hideSpeed);
    fields("deactivationDelay", _deactivationDelay);
}

void LifeStealAuraPart::Begin() {
    _isChecked = false;
    if (_aura) {
        _aura->SetActive(false);
    }
}

void LifeStealAuraPart::SetActivated(bool isActivated) {
    // Switching off only sets the target. The object stays active so that it can fade, and Update
    // deactivates it once the progress reaches 0.
    _targetProgress = isActivated ? 1 : 0;
    if (isActivated && _aura) {
        _aura->SetActive(true);
    }
    _particles.Switch(isActivated);
}

void LifeStealAuraPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    // The setup waits for the first Update because IsShownFor needs the contexts and the
    // character, which Begin does not receive.
    if (!_isChecked) {
        _isChecked = true;
        // An aura that is missing or not meant for this robot leaves the part idle until Begin
        // runs again.
        _isIdle = !_aura || !IsShownFor(contexts, character);
        if (_isIdle) {
            return;
        }
        // Begin has deactivated the aura, so inactive renderers must be included or none below it
        // would be found. Particle systems are left out, as the group switches them and only the
        // other materials fade by alpha.
        for (Renderable* renderer : _aura->FindAllInChildren<Renderable>(Inactive::Include)) {
            if (dynamic_cast<ParticleSystem*>(renderer) == nullptr) {
                _materials.push_back(renderer->OwnMaterial());
            }
        }
        _particles.Add(_aura);
        _particles.SwitchHard(false);
        // Adding the aura to the group has activated it, so it has to be hidden again here.
        _aura->SetActive(false);
    }
    if (_isIdle) {
        return;
    }
    const bool isActivated = _targetProgress > 0;
    if (IsAtWork(contexts, character)) {
        // Every frame at work refills the timer, and it runs down only while the effect is absent.
        // With a delay of 0.5 and frames of 0.2 seconds it goes to 0.3, 0.1 and -0.1, so the fade
        // starts on the third quiet frame. Short gaps therefore do not make the aura flicker.
        _timer = _deactivationDelay;
        if (!isActivated) {
            SetActivated(true);
        }
    } else if (isActivated && (_timer -= deltaTime) <= 0) {
        SetActivated(false);
    }
    // Nothing is left to fade once the progress has settled at its target.
    if ((_progress >= 1 && _targetProgress >= 1) || (_progress <= 0 && _targetProgress <= 0)) {
        return;
    }
    // At the default speed of 1.5 a full fade takes two thirds of a second.
    _progress = MoveTowards(_progress, _targetProgress, (_targetProgress > 0 ? _showSpeed : _hideSpeed) * deltaTime);
    if (_progress <= 0) {
        _aura->SetActive(false);
        return;
    }
    for (const std::shared_ptr<Material>& material : _materials) {
        material->SetFloat(MaterialProperty::Alpha, _progress);
    }
}

bool LifeStealAnimationControllerPart::IsShownFor(Contexts& contexts, const ClientEntity& character) const {
    return character.hasOwnerId() && character.ownerId().Value == contexts.client().localPlayer().Id;
}

bool LifeStealAnimationControllerPart::IsAtWork(Contexts& contexts, const ClientEntity& character) const {
    const RukEntityId id = character.entityIdentity().value;
    // The robot's own id fills both places of the key, so only what it does to itself counts.
    return HealthInfoAggregateComponentCompanion::FindHealthInfoAggregateValue(
               contexts.server(), {id, id, HealthInfoAggregateKind::LifeSteal})
        .HasValue();
}

bool LifeStealDamageAnimationControllerPart::IsAtWork(Contexts& contexts, const ClientEntity& character) const {
    const ServerEntity* player = contexts.server().FindActor(contexts.client().localPlayer().Id);
    // A player without a spawned robot has no id to ask with. The answer is then no, and a lit
    // aura goes out after its usual delay.
    if (player == nullptr || !player->hasSpawnedCharacter()) {
        return false;
    }
    // The key pairs the shown robot with the local player's, so an aggregate kept for another
    // player's robot does not light the aura.
    return HealthInfoAggregateComponentCompanion::FindHealthInfoAggregateValue(
               contexts.server(), {character.entityIdentity().value, player->spawnedCharacter().CharacterId,
                                   HealthInfoAggregateKind::AppliedDeferredDamage})
        .HasValue();
}

} // namespace Qel::Lumo::Client
