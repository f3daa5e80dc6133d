#pragma once

#include "client/battle/combat_views/abilities/ability_view_part.h"
#include "client/battle/movement_views/mech_animator.h"
#include "platform/animation/animator.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderable.h"
#include "platform/math/curve.h"

namespace Qel::Lumo::Client {

/// Braces a Hank robot while its ability runs: the animator's run blends in, its particles play, and it is heard.
class HankAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    Ref<Animator> _animator;
    float _speed = 1; ///< of the run's blend, a second
    std::vector<Ref<SceneObject>> _particleSystems;

    ParticleGroup _particles;
    Ref<ServerEntity> _ability;
    bool _initialized = false;
    float _run = 0;
    bool _wasActive = false;
};

/// Shows a leap in four steps of an integer parameter: 1 aiming, 2 flying, 3 landing, and 0 again after `resetTime`.
/// The legs stop snapping to the ground while the robot aims and flies, and the jets burn while it flies.
class LeaperJumpAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    void SetParameter(int value) const;
    void SetSnap(bool isDisabled) const;

    std::string _animationParam;
    Ref<Animator> _animator;
    float _resetTime = 2; ///< seconds
    std::vector<Ref<SceneObject>> _jets;

    ParticleGroup _flames;
    Ref<MechAnimatorViewControllerPart> _mech;
    bool _wasAim = false;
    bool _wasJump = false;
    bool _abilityStarted = false;
    float _reset = 0;
};

/// Shows a robot in transport mode: its wind fades in, turned round when it drives backwards, and its trails play.
class TransportModeAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    void ShowGameObjects(bool isShown) const;

    std::vector<Ref<SceneObject>> _particleSystems;
    std::vector<Ref<SceneObject>> _gameObjects;
    Ref<Renderable> _windRenderer;

    ParticleGroup _trails;
    float _shownAlpha = 1; ///< the wind's own "_Alpha"
    float _alpha = 0;
    bool _wasActive = false;
};

/// Shows a Daruvi zone around its robot: an animator layer blends in, and the zone's effect in the colour of self, ally
/// or enemy grows and shrinks with it.
class DaruviAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    void PickEffect(Contexts& contexts, const ClientEntity& character);
    void UpdateEffect(bool isActive, float deltaTime);

    std::string _layerName;
    std::string _animationParam;
    Ref<Animator> _animator;
    float _speed = 2; ///< of the layer's blend, a second
    Ref<SceneObject> _selfVfx;
    Ref<SceneObject> _allyVfx;
    Ref<SceneObject> _enemyVfx;
    Curve _showCurve = Curve::Linear(0, 0, 1, 1);
    Curve _hideCurve = Curve::Linear(0, 0, 1, 1);
    float _showSpeed = 1;
    float _hideSpeed = 1;

    Ref<ServerEntity> _ability;
    Ref<SceneObject> _effect;
    bool _initialized = false;
    bool _isPicked = false;
    float _progress = 0;
    float _weight = 0;
    bool _wasActive = false;
};

/// Opens a swarm's hives while one of its drones shoots: a boolean animator parameter, and a layer blended in over a
/// second.
class SwarmAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    std::string _layerName;
    std::string _animationParam;
    Ref<Animator> _animator;
    int _weaponAbilitySlot = 1;

    Ref<ClientEntity> _drone;
    bool _initialized = false;
    float _weight = 0;
};

/// Lights an aura while a robot's life steal is at work: on the player's robot as it heals itself, or on a robot that
/// the player's delayed damage is hitting. It lingers `deactivationDelay` seconds after the last such news, then fades.
class LifeStealAuraPart : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

protected:
    explicit LifeStealAuraPart(std::string auraField) : _auraField(std::move(auraField)) {}

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    /// Whether the server says that the aura's effect is at work on the robot now.
    virtual bool IsAtWork(Contexts& contexts, const ClientEntity& character) const = 0;
    /// The player's own robot only, or any.
    virtual bool IsShownFor(Contexts& contexts, const ClientEntity& character) const = 0;
    void SetActivated(bool isActivated);

    std::string _auraField;
    Ref<SceneObject> _aura;
    float _showSpeed = 1.5F;
    float _hideSpeed = 1.5F;
    float _deactivationDelay = 0.5F; ///< seconds

    std::vector<std::shared_ptr<Material>> _materials;
    ParticleGroup _particles;
    bool _isIdle = true;
    bool _isChecked = false;
    float _progress = 0;
    float _targetProgress = 0;
    float _timer = 0;
};

class LifeStealAnimationControllerPart final : public LifeStealAuraPart {
public:
    LifeStealAnimationControllerPart() : LifeStealAuraPart("lifeStealAuraObject") {}

private:
    bool IsAtWork(Contexts& contexts, const ClientEntity& character) const override;
    bool IsShownFor(Contexts& contexts, const ClientEntity& character) const override;
};

class LifeStealDamageAnimationControllerPart final : public LifeStealAuraPart {
public:
    LifeStealDamageAnimationControllerPart() : LifeStealAuraPart("lifeStealDamageAuraObject") {}

private:
    bool IsAtWork(Contexts& contexts, const ClientEntity& character) const override;
    bool IsShownFor(Contexts&, const ClientEntity&) const override { return true; }
};

} // namespace Qel::Lumo::Client
