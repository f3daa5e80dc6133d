#pragma once

#include "client/battle/combat_views/abilities/ability_view_part.h"
#include "platform/animation/animator.h"

namespace Qel::Lumo::Client {

/// Wraps a robot in a shield while it is invulnerable, and bursts that a second after the end.
class BrawlerAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    void OnInvulnerabilityChanged();
    void SetShieldAlpha(float alpha);

    Ref<Animator> _animator;
    std::string _animationParam; ///< true while invulnerable
    Ref<SceneObject> _shieldObject;
    Ref<SceneObject> _shieldParticles;
    std::vector<Ref<Renderable>> _shieldRenderers;
    Ref<SceneObject> _explosionObject;
    Ref<SceneObject> _explosionParticles;

    ParticleGroup _shield;
    ParticleGroup _explosion;
    bool _lastInvulnerable = false;
    float _shieldAlpha = 0;
    float _delayToExplosion = 0;
};

/// Swings a gun away for its ability's cooldown and back just as that ends, and plays a layer when it is used.
class SpitfireAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;
    void SwingGun(float cooldownLeft, float deltaTime) const;

    Ref<Animator> _animator;
    std::string _layerName;
    std::string _animationParam; ///< a trigger
    float _speed = 2;            ///< degrees a second
    Ref<SceneObject> _gun;
    Vector3 _reloadingAngles;
    Vector3 _readyAngles;
    float _animationTime = 1;
    float _changeLayerSpeed = 10;
    int _weaponAbilitySlot = 1;

    bool _lastAvailableAbility = false;
    float _curAnimationTime = 0;
    float _currentLayerWeight = 0;
};

/// Blends a value of the animator between 1, when the ability can be used, and 0.
class SpitterAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    Ref<Animator> _animator;
    std::string _animationParam;
    float _speed = 2;
    int _weaponAbilitySlot = 1;

    float _currentValue = 0;
};

} // namespace Qel::Lumo::Client
