#pragma once

#include "client/battle/combat_views/abilities/ability_view_part.h"
#include "platform/animation/animator.h"
#include "shared/motion/move_behaviour.h"

namespace Qel::Lumo::Client {

/// Fires the jets of a classic jumper while it is in the air: all the time, when it flies ahead, and when it turns.
class JumpAbilityAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    Ref<Animator> _animator;
    std::string _animationParam; ///< a trigger, fired as a leap begins
    Ref<SceneObject> _upAbilityFx;
    Ref<SceneObject> _forwardAbilityFx;
    Ref<SceneObject> _leftAbilityFx;
    Ref<SceneObject> _rightAbilityFx;

    ParticleGroup _up;
    ParticleGroup _forward;
    ParticleGroup _left;
    ParticleGroup _right;
    bool _wasLeaping = false;
    float _lastYaw = 0;
    float _rotationProgress = 0; ///< from -1 to 1, by the way that the body has lately turned
};

/// Shows a hovering robot at rest, rising, and gliding with its wings swept back.
class HoverAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    bool IsWingsBack(const ClientEntity& character, Vector3 velocity) const;
    /// The effects of a phase of the flight take the place of those of the wings.
    void SwitchPhase(ParticleGroup& effects, const std::string& animationParam, bool isOn);

    Ref<Animator> _animator;
    std::string _isAbilityActiveAnimationParam;
    std::string _isWingsBackAnimationParam;
    std::string _wingsBackTriggerAnimationParam;
    std::string _speedAnimationParam;
    float _minSpeedForWingsBack = 2;
    Ref<Renderable> _airShape;
    float _airShapeMaxAlpha = 0.11F;
    std::vector<Ref<SceneObject>> _wingParticleSystems;
    std::vector<Ref<SceneObject>> _glidingParticleSystems;
    std::vector<Ref<SceneObject>> _risingParticleSystems;

    Ref<IHoverMovement> _hover;
    ParticleGroup _wings;
    ParticleGroup _gliding;
    ParticleGroup _rising;
    bool _isRising = false;
    bool _isWingsBack = false;
    float _speed = 0;
    float _alpha = 0;
    float _targetAlpha = 0;
};

} // namespace Qel::Lumo::Client
