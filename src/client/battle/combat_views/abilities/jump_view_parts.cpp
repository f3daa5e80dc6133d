/*
 * Turns a robot's motion into animator parameters and particle effects for two kinds of jumper.
 * Both parts read the character's velocity and grounded state on each Update, smooth some of what
 * they read, and switch particle groups that Begin fills from the configured objects. The first
 * sets its jets afresh on each call, while the second acts on changes of its two flight phases, so
 * it has to set the resting state in Begin.
 */
#include "client/battle/combat_views/abilities/jump_view_parts.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/jump_ability.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
using PhysicsUtils::VelocityOf;

void JumpAbilityAnimationControllerPart::Describe(Fields& fields) {
    fields("animator", _animator);
    fields("animationParam", _animationParam);
    fields("upAbilityFx", _upAbilityFx);
    fields("forwardAbilityFx", _forwardAbilityFx);
    fields("leftAbilityFx", _leftAbilityFx);
    fields("rightAbilityFx", _rightAbilityFx);
}

void JumpAbilityAnimationControllerPart::Begin() {
    // Seeds the turn measurement; starting from 0, a robot placed at a yaw of 90 degrees would
    // seem to turn by 90 on the first call.
    _lastYaw = Object().LocalEulerAngles().y;
    _up.Add(_upAbilityFx);
    _forward.Add(_forwardAbilityFx);
    _left.Add(_leftAbilityFx);
    _right.Add(_rightAbilityFx);
}

void JumpAbilityAnimationControllerPart::Update(Contexts&, const ClientEntity& character, float deltaTime) {
    constexpr float DeltaYBorder = 0.1F;
    constexpr float RotationProgressSpeed = 4;
    constexpr float RotateBorder = 0.5F;
    constexpr float ForwardBorder = 2;

    // The exchange stores the new state first, so _wasLeaping here is the current state and
    // wasLeaping the one before; the trigger fires on the call where a leap begins.
    if (const bool wasLeaping = std::exchange(_wasLeaping, IsLeaping(character));
        _wasLeaping && !wasLeaping && _animator) {
        _animator->SetTrigger(_animationParam);
    }

    const float yaw = Object().LocalEulerAngles().y;
    const float turn = DeltaAngle(std::exchange(_lastYaw, yaw), yaw);
    // The side jets need a lasting turn: at 4 a second the value takes about 0.125 seconds to
    // climb from 0 to 0.5, so a short twitch fires none.
    _rotationProgress = MoveTowards(_rotationProgress, std::abs(turn) > DeltaYBorder ? std::copysign(1.0F, turn) : 0,
                                    RotationProgressSpeed * deltaTime);

    const bool isFlying = !character.hasGrounded() && !character.hasDead();
    _up.Switch(isFlying);
    // Measured along the tower's axis, so flying sideways to the tower doesn't fire these jets,
    // however fast it is.
    _forward.Switch(isFlying && character.hasTower() &&
                    character.tower().transform->InverseTransformDirection(VelocityOf(character)).z > ForwardBorder);
    _left.Switch(isFlying && _rotationProgress > RotateBorder);
    _right.Switch(isFlying && _rotationProgress < -RotateBorder);
}

void HoverAnimationControllerPart::Describe(Fields& fields) {
    fields.Required("animator", _animator);
    fields("isAbilityActiveAnimationParam", _isAbilityActiveAnimationParam);
    fields("isWingsBackAnimationParam", _isWingsBackAnimationParam);
    fields("wingsBackTriggerAnimationParam", _wingsBackTriggerAnimationParam);
    fields("speedAnimationParam", _speedAnimationParam);
    fields("minSpeedForWingsBack", _minSpeedForWingsBack);
    fields.Required("airShape", _airShape);
    fields("airShapeMaxAlpha", _airShapeMaxAlpha);
    fields("wingParticleSystems", _wingParticleSystems);
    fields("glidingParticleSystems", _glidingParticleSystems);
    fields("risingParticleSystems", _risingParticleSystems);
}

void HoverAnimationControllerPart::Begin() {
    _hover = Object().Get<IHoverMovement>();
    // Matches _alpha, which starts at 0; Update writes the material only while _alpha differs from
    // its target, so the material's own value would otherwise show until the first phase.
    _airShape->OwnMaterial()->SetFloat(MaterialProperty::Alpha, 0);
    for (auto [group, roots] : {std::tie(_wings, _wingParticleSystems), std::tie(_gliding, _glidingParticleSystems),
                                std::tie(_rising, _risingParticleSystems)}) {
        for (const Ref<SceneObject>& root : roots) {
            group.Add(root);
        }
    }
    _wings.Switch(true);
}

void HoverAnimationControllerPart::Update(Contexts&, const ClientEntity& character, float deltaTime) {
    constexpr float SpeedChange = 5;
    const Vector3 velocity = VelocityOf(character);
    _speed = MoveTowards(_speed, Length(Vector3Utils::ToLateral(velocity)), SpeedChange * deltaTime);
    _animator->SetFloat(_speedAnimationParam, _speed);

    // The flag is updated before SwitchPhase, which reads both flags. When rising gives way to
    // gliding in one call, the first switch brings the wing effects back and the second takes them
    // away again.
    if (const bool isRising = IsLeaping(character) && velocity.y > 0; std::exchange(_isRising, isRising) != isRising) {
        SwitchPhase(_rising, _isAbilityActiveAnimationParam, isRising);
    }
    if (const bool isBack = IsWingsBack(character, velocity); std::exchange(_isWingsBack, isBack) != isBack) {
        SwitchPhase(_gliding, _isWingsBackAnimationParam, isBack);
        if (isBack) {
            _animator->SetTrigger(_wingsBackTriggerAnimationParam);
        }
    }

    if (_alpha != _targetAlpha) {
        _alpha = MoveTowards(_alpha, _targetAlpha, deltaTime);
        _airShape->OwnMaterial()->SetFloat(MaterialProperty::Alpha, _alpha);
    }
}

bool HoverAnimationControllerPart::IsWingsBack(const ClientEntity& character, Vector3 velocity) const {
    constexpr float MaxClimb = 0.2F;
    // Speed along the body's own forward axis counts, so a fast fall straight down or a backward
    // drift isn't gliding.
    return velocity.y < MaxClimb && !character.hasGrounded() && _hover->IsMaxFreeFall() &&
           Object().InverseTransformDirection(velocity).z >= _minSpeedForWingsBack;
}

void HoverAnimationControllerPart::SwitchPhase(ParticleGroup& effects, const std::string& animationParam, bool isOn) {
    const bool isInAnyPhase = _isRising || _isWingsBack;
    _animator->SetBool(animationParam, isOn);
    effects.Switch(isOn);
    _wings.SwitchHard(!isInAnyPhase);
    // Update then moves the alpha by 1 a second, so the default of 0.11 is reached in 0.11
    // seconds.
    _targetAlpha = isInAnyPhase ? _airShapeMaxAlpha : 0;
}

} // namespace Qel::Lumo::Client
