/*
 * Animates abilities from state that the server holds on the twin of a robot or of its ability.
 * Each Update reads that state and moves a shown value towards it at a limited speed, so that the
 * visuals ease in and out while the state flips at once. The first part watches the robot's own
 * invulnerability; the other two find an ability by its slot through FindAbility and leave the
 * view as it is while there is none.
 */
#include "client/battle/combat_views/abilities/robot_ability_parts.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/loadout/cooldown.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

/// As the server sent it; null until the client has built it too.
const ServerEntity* FindAbility(Contexts& contexts, const ClientEntity& character, int slot) {
    // The slot is resolved among the client's entities, and only the ability found there is then
    // matched to the server's.
    const ClientEntity* ability =
        WeaponUtils::GetWeaponActivationAbility(contexts.client(), character.entityIdentity().value, slot);
    return ability != nullptr ? FindTwin(*ability, contexts) : nullptr;
}

} // namespace

void BrawlerAnimationControllerPart::Describe(Fields& fields) {
    fields("animator", _animator);
    fields("animationParam", _animationParam);
    fields.Required("shieldObject", _shieldObject);
    fields("shieldParticles", _shieldParticles);
    fields("shieldRenderers", _shieldRenderers);
    fields.Required("explosionObject", _explosionObject);
    fields("explosionParticles", _explosionParticles);
}

void BrawlerAnimationControllerPart::Begin() {
    _shield.Add(_shieldParticles);
    _explosion.Add(_explosionParticles);
}

void BrawlerAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    // Works from the state of the previous call, as the twin is read further down. At 1 a second a
    // full fade takes a second.
    if (const float target = _lastInvulnerable ? 1 : 0; _shieldAlpha != target) {
        SetShieldAlpha(MoveTowards(_shieldAlpha, target, deltaTime));
    }
    _shieldObject->SetActive(_lastInvulnerable || _shieldAlpha > 0);
    // Fires once: with 0.01 left and a step of 0.02 the delay becomes -0.01, and the first test
    // then fails on later calls.
    if (_delayToExplosion > 0 && (_delayToExplosion -= deltaTime) <= 0) {
        _explosion.Switch(true);
    }

    // A missing twin counts as not invulnerable, so losing it while shielded ends the shield and
    // starts the delay to the burst.
    const ServerEntity* mirror = FindTwin(character, contexts);
    if (const bool isInvulnerable = mirror != nullptr && mirror->isInvulnerable();
        std::exchange(_lastInvulnerable, isInvulnerable) != isInvulnerable) {
        OnInvulnerabilityChanged();
    }
}

void BrawlerAnimationControllerPart::OnInvulnerabilityChanged() {
    constexpr float DelayToExplosion = 1;
    if (_animator) {
        _animator->SetBool(_animationParam, _lastInvulnerable);
    }
    if (_lastInvulnerable) {
        _shieldObject->SetActive(true);
        _explosion.Switch(false);
        // Starts the fade from nothing even if the last one was still running.
        SetShieldAlpha(0);
    } else {
        _explosionObject->SetActive(true);
    }
    _shield.Switch(_lastInvulnerable);
    // Zero cancels a burst still waiting from an earlier end. Otherwise the burst comes about as a
    // full shield finishes fading, since both take a second.
    _delayToExplosion = _lastInvulnerable ? 0 : DelayToExplosion;
}

void BrawlerAnimationControllerPart::SetShieldAlpha(float alpha) {
    _shieldAlpha = alpha;
    for (const Ref<Renderable>& renderer : _shieldRenderers) {
        renderer->OwnMaterial()->SetFloat(MaterialProperty::Alpha, alpha);
    }
}

void SpitfireAnimationControllerPart::Describe(Fields& fields) {
    fields.Required("animator", _animator);
    fields("layerName", _layerName);
    fields("animationParam", _animationParam);
    fields("speed", _speed);
    fields.Required("gun", _gun);
    fields("reloadingAngles", _reloadingAngles);
    fields("readyAngles", _readyAngles);
    fields("animationTime", _animationTime);
    fields("changeLayerSpeed", _changeLayerSpeed);
    fields("weaponAbilitySlot", _weaponAbilitySlot);
}

void SpitfireAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    const ServerEntity* ability = FindAbility(contexts, character, _weaponAbilitySlot);
    if (ability == nullptr) {
        return;
    }
    const bool isAvailable = !ability->hasSimpleCooldown();
    SwingGun(isAvailable ? 0 : ability->simpleCooldown().currentTime, deltaTime);

    // True only on the call where the ability goes from available to cooling down. As the stored
    // flag starts false, a robot first seen in mid-cooldown plays nothing.
    if (std::exchange(_lastAvailableAbility, isAvailable) && !isAvailable) {
        _animator->SetTrigger(_animationParam);
        _curAnimationTime = _animationTime;
    }
    _curAnimationTime = std::max(_curAnimationTime - deltaTime, 0.0F);
    _currentLayerWeight =
        MoveTowards(_currentLayerWeight, _curAnimationTime > 0 ? 1.0F : 0.0F, _changeLayerSpeed * deltaTime);
    _animator->SetLayerWeight(_animator->LayerIndex(_layerName), _currentLayerWeight);
}

void SpitfireAnimationControllerPart::SwingGun(float cooldownLeft, float deltaTime) const {
    const Quaternion reloading = Quaternion::Euler(_reloadingAngles);
    const Quaternion ready = Quaternion::Euler(_readyAngles);
    // The seconds that the whole swing takes, so the speed must be above 0. With the poses 90
    // degrees apart and a speed of 45 it is 2: in a 10 second cooldown the gun turns away, waits,
    // and starts back with 2 seconds left, arriving as the cooldown ends. A cooldown of 2 seconds
    // or less leaves a ready gun where it is.
    const float reloadingBorder = Angle(reloading, ready) / _speed;
    _gun->SetLocalRotation(
        RotateTowards(_gun->LocalRotation(), cooldownLeft > reloadingBorder ? reloading : ready, _speed * deltaTime));
}

void SpitterAnimationControllerPart::Describe(Fields& fields) {
    fields.Required("animator", _animator);
    fields("animationParam", _animationParam);
    fields("speed", _speed);
    fields("weaponAbilitySlot", _weaponAbilitySlot);
}

void SpitterAnimationControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    if (const ServerEntity* ability = FindAbility(contexts, character, _weaponAbilitySlot)) {
        // At the default speed of 2 the full blend takes half a second.
        _currentValue =
            MoveTowards(_currentValue, Cooldown::IsRestrictedWithCooldown(*ability) ? 0.0F : 1.0F, _speed * deltaTime);
        _animator->SetFloat(_animationParam, _currentValue);
    }
}

} // namespace Qel::Lumo::Client
