/*
 * Turns the state of an ability's server entity into what its HUD view shows. Each of the four
 * processors picks its own view in its constructor, and its Update reads the ability's components
 * afresh and writes model values. The base class shares the cooldown figures, the joystick and the
 * signal that an ability is ready again. That signal depends on what the previous update saw, so
 * the last cooling state or charge count is kept between calls.
 */
#include "client/battle/hud/weapons/ability_ui_processors.h"

#include "client/battle/hud/weapons/ability_joystick.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/damage/health_components.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

/// From 0 to 1; nothing is left of a time of no length.
float ShareLeft(float secondsLeft, float fullTime) {
    // 3 of 12 seconds gives 0.25, and 15 of 12 is held at 1.
    return fullTime > 0 ? Clamp01(secondsLeft / fullTime) : 0;
}

} // namespace

BaseAbilityUIProcessor::BaseAbilityUIProcessor(const char* viewName, const ClientEntity& ability,
                                               ISoundService& soundService)
    : _soundService(soundService), _viewName(_container->Text("viewDescription", viewName)) {
    _container->Image("icon", ability.abilityDescription().Value->BattleHutIcon());
}

void BaseAbilityUIProcessor::OnAbilityReloaded() {
    _animation.OnEvent.Dispatch(this);
    _soundService.SendUISoundEvent(UISoundEventTypes::AbilityCooldownEnd);
}

void BaseAbilityUIProcessor::InitAbilityJoystick(const ModelComponentBool& abilityGuidelineEnabled) {
    _abilityJoystick = &_container->Registry<ModelComponentAbilityJoystick>("abilityJoystick");
    _abilityJoystick->Init(abilityGuidelineEnabled, *_container);
}

void BaseAbilityUIProcessor::SetCooldown(float secondsLeft, float fullTime) {
    SetCooldownTime(secondsLeft);
    // Progress is the elapsed share: 3 of 12 seconds left gives 0.75.
    SetCooldownProgress(1 - ShareLeft(secondsLeft, fullTime));
}

void BaseAbilityUIProcessor::SetCooldownTime(float secondsLeft) {
    // Rounding up shows 3 for 2.1 seconds, so 0 appears when the time is really up.
    _cooldownTime.Show(SaturatingCast(std::ceil(secondsLeft)));
}

void BaseAbilityUIProcessor::UpdateJoystickState(bool isReload) {
    // A processor that has not called InitAbilityJoystick has none to update.
    if (_abilityJoystick) {
        _abilityJoystick->JoystickInteractable.Value.Set(!isReload);
    }
}

void BaseAbilityUIProcessor::TrackCooldown(bool isCooling, bool isInUse) {
    // The exchange stands first so that the state is stored on every call. A cooldown that ends
    // during use is not announced, nor is it afterwards, since _wasCooling is false by then.
    if (std::exchange(_wasCooling, isCooling) && !isCooling && !isInUse) {
        OnAbilityReloaded();
    }
}

SimpleAbilityUIProcessor::SimpleAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService)
    : BaseAbilityUIProcessor("UI/Battle/WeaponGroup/SimpleViewAbility", ability, soundService) {}

void SimpleAbilityUIProcessor::Update(ClientEntity&, ServerEntity& serverAbility) {
    const bool isCooling = serverAbility.hasSimpleCooldown();
    SetUsable(!isCooling);
    UpdateJoystickState(isCooling);
    if (isCooling) {
        SetCooldown(serverAbility.simpleCooldown().currentTime, serverAbility.simpleCooldown().fullTime);
    } else {
        SetCooldownProgress(1);
    }
    TrackCooldown(isCooling, false);
}

MultiChargeAbilityUIProcessor::MultiChargeAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService)
    : BaseAbilityUIProcessor("UI/Battle/WeaponGroup/MultiChargeViewAbility", ability, soundService) {}

void MultiChargeAbilityUIProcessor::Update(ClientEntity& clientAbility, ServerEntity& serverAbility) {
    static const MultipleCooldownComponent AllCharged;
    const auto& rule = std::get<MultipleCooldownDescription>(clientAbility.cooldownDescription().value);
    const auto& [used, delay] = serverAbility.hasMultipleCooldown() ? serverAbility.multipleCooldown() : AllCharged;
    // With a stack of 3, used times of 4 and 10 and a CooldownTime of 10, one charge is left and
    // chargeFill is 0.6.
    const int charges = rule.StackSize - static_cast<int>(used.size());
    // The front entry is taken as the next to finish, so the list must keep the shortest time
    // first.
    const float untilNextCharge = used.empty() ? 0 : used.front();
    const float chargeFill = 1 - ShareLeft(untilNextCharge, rule.CooldownTime);
    const bool hasCharge = charges > 0;
    const bool isDelayed = hasCharge && delay > 0;

    SetChargesCount(charges);
    _chargesProgress.Value.Set(chargeFill);
    SetUsable(hasCharge);
    // With a charge in hand the main progress stays full, and the recharge shows in
    // _chargesProgress alone.
    SetCooldownProgress(hasCharge ? 1 : chargeFill);
    if (!hasCharge) {
        SetCooldownTime(untilNextCharge);
    }
    _iconReadyState.Value.Set(hasCharge && !isDelayed);
    _delayUsagesState.Value.Set(isDelayed);
    _background.Value.Set(isDelayed ? 1 - ShareLeft(delay, rule.Delay) : 0);
}

void MultiChargeAbilityUIProcessor::SetChargesCount(int charges) {
    // Going from 2 to 3 announces a charge; going from 3 to 2 does not, and neither does a count
    // with none before it.
    if (const Maybe<int> before = std::exchange(_currentChargesCount, charges); before && *before < charges) {
        _newChargeEvent.OnEvent.Dispatch(this);
        OnAbilityReloaded();
    }
    _chargesCount.Show(charges);
}

SwitchableAbilityUIProcessor::SwitchableAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService)
    : BaseAbilityUIProcessor("UI/Battle/WeaponGroup/SwitchableViewAbility", ability, soundService) {}

void SwitchableAbilityUIProcessor::Update(ClientEntity& clientAbility, ServerEntity& serverAbility) {
    const bool isInUse = serverAbility.isActive();
    // An ability with no health component counts as alive.
    const bool isAlive = !serverAbility.hasHealth() || serverAbility.health().value != 0;
    const bool isCooling = serverAbility.hasSimpleCooldown();

    SetCooldownProgress(isAlive ? 1 : 0);
    _useNowState.Value.Set(isInUse);
    // While in use it stays usable during a cooldown, so that it can be switched off.
    SetUsable(isAlive && (!isCooling || isInUse));
    _activationImpossibleState.Value.Set(!isAlive);
    if (isCooling) {
        const auto& rule = std::get<ToggleCooldownDescription>(clientAbility.cooldownDescription().value);
        // The full time depends on the mode: 1 second left gives 0.5 in use if
        // CooldownTimeOnEnable is 2, and 0.25 out of use if CooldownTimeOnDisable is 4.
        _background.Value.Set(ShareLeft(serverAbility.simpleCooldown().currentTime,
                                        isInUse ? rule.CooldownTimeOnEnable : rule.CooldownTimeOnDisable));
    } else {
        _background.Value.Set(0);
    }
    TrackCooldown(isCooling, isInUse);
}

TimeLastingAbilityUIProcessor::TimeLastingAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService)
    : BaseAbilityUIProcessor("UI/Battle/WeaponGroup/TimeLastingViewAbility", ability, soundService) {}

void TimeLastingAbilityUIProcessor::Update(ClientEntity&, ServerEntity& serverAbility) {
    const bool isInUse = serverAbility.hasAutoDeactivate();
    const bool isCooling = serverAbility.hasSimpleCooldown();

    _useNowState.Value.Set(isInUse);
    SetUsable(!isCooling || isInUse);
    // Use goes before cooldown when both are present: the background then drains with the time
    // left, 0.25 at 2 of 8 seconds.
    if (isInUse) {
        const AutoDeactivateComponent& use = serverAbility.autoDeactivate();
        _background.Value.Set(ShareLeft(use.timeTillDeactivation, use.fullTime));
    } else if (isCooling) {
        SetCooldown(serverAbility.simpleCooldown().currentTime, serverAbility.simpleCooldown().fullTime);
    } else {
        SetCooldownProgress(1);
    }
    TrackCooldown(isCooling, isInUse);
}

} // namespace Qel::Lumo::Client
