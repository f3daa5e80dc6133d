/*
 * Binds the panel's view model to the code that fights with it. CustomInit sets up the model
 * references and the two inner controllers, and the methods that use them rely on its having run.
 * HeldButtons and TakeWeaponClick carry input out of the panel, while SyncAbilities and
 * SetTargetLockMode carry the robot's state into it.
 */
#include "client/battle/hud/weapons/weapon_group_panel.h"

#include "client/core/settings/player_settings.h"
#include "client/core/utils/platform_helper.h"
#include "ecs_world/client_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Client {

void GuiControllerHudWeaponGroup::Inject(DiContainer& container) {
    container.Fill(_playerSettings);
}

void GuiControllerHudWeaponGroup::CustomInit() {
    // The references in Models need the view model to bind to, so the optional is filled only now.
    _models.emplace(ViewModel());
    // Reads the settings, so Inject has to run before this.
    _models->targetLockButtonVisible.Value.Set(IsManualTargetLockEnabled());
    // Keeps fireNormal and firePressed opposite to each other on every change of the button.
    Subscriptions().ListenEvent(_models->fireButton.Value, [this](const GenericEventArg<bool>& pressed) {
        _models->fireNormal.Value.Set(!pressed.Value);
        _models->firePressed.Value.Set(pressed.Value);
    });

    auto& components = CreateDefaultInnerController();
    _weaponsContainer = &components.Registry<GuiControllerComponentWeaponsContainer>("weaponGroup");
    // The controller keeps a reference to the flag, not its present value, so later changes reach
    // it.
    _abilitiesController = &components.RegistryComponent(
        "abilities", std::make_shared<GuiControllerComponentAbilitiesComponent>(_models->abilityGuidelineEnabled));
}

WeaponGroupButtons GuiControllerHudWeaponGroup::HeldButtons() const {
    return {.fire = _models->fireButton.Value.Value(),
            .reload = _models->reloadButton.Value.Value(),
            .lockTarget = _models->targetLockButton.Value.Value(),
            .unlockTarget = _models->targetUnlockButton.Value.Value(),
            .nextTarget = _models->nextTargetButton.Value.Value(),
            .ability = _abilitiesController->IsActivationDown(),
            .cancelAbility = _models->abilityCancelButton.Value.Value()};
}

bool GuiControllerHudWeaponGroup::TakeWeaponClick(const ClientEntity& weapon) {
    return _weaponsContainer->GetWeaponClickedAndReset(weapon.entityIdentity().value.Value());
}

bool GuiControllerHudWeaponGroup::IsManualTargetLockEnabled() const {
    return _playerSettings->ManualTargetLock();
}

void GuiControllerHudWeaponGroup::SetAbilityGuidelineState(bool isEnabled) {
    _models->abilityGuidelineEnabled.Value.Set(isEnabled);
    if (!isEnabled) {
        // Otherwise HeldButtons would go on reporting a cancel that was held when the guideline
        // went off.
        _models->abilityCancelButton.Value.Set(false);
    }
}

void GuiControllerHudWeaponGroup::SyncAbilities(std::span<const AbilityEntities> abilities,
                                                const ClientEntity& character) {
    // The processors are updated before the flag is set, so during this call the flag still has
    // its previous value.
    _abilitiesController->SyncAbilities(abilities);
    SetAbilityGuidelineState(IsAbilityGuidelineEnabled(character));
}

bool GuiControllerHudWeaponGroup::IsAbilityGuidelineEnabled(const ClientEntity& character) {
    return character.hasAbilityGuideline() && character.abilityGuideline().view &&
           character.abilityGuideline().view->IsActive();
}

void GuiControllerHudWeaponGroup::SetTargetLockMode(bool isManual) {
    if (!IsManualTargetLockEnabled()) {
        return;
    }
    // The lock button shows while isManual is false, the other two while it is true.
    _models->targetLockButtonVisible.Value.Set(!isManual);
    _models->targetUnlockButtonVisible.Value.Set(isManual);
    _models->nextTargetVisible.Value.Set(isManual);
    // A button that is hidden under the finger never hears of its release.
    for (ModelComponentBool* button :
         {&_models->targetLockButton, &_models->targetUnlockButton, &_models->nextTargetButton}) {
        button->Value.Set(false);
    }
}

void GuiControllerHudWeaponGroup::TriggerWeaponGroupAnimation() {
    if (PlatformHelper::IsMobilePlatform()) {
        _models->mobileWeaponAnimation.OnEvent.Dispatch(this);
    } else {
        Processes().Register(AnimateWeapons());
    }
}

Routine GuiControllerHudWeaponGroup::AnimateWeapons() {
    // The ids come lowest first and are taken from the back, so 3, 5, 8 plays as 8, 5, 3. A pause
    // follows each button, the last one too: at 0.2 seconds, the reload animation starts after
    // about 0.6. With no weapons it starts without a pause.
    for (auto ids = _weaponsContainer->Ids(); !ids.empty(); ids.pop_back()) {
        _weaponsContainer->TriggerAnimation(ids.back());
        co_yield RoutineSystemWaitForSeconds(_models->weaponAnimationPause.Value.Value());
    }
    _models->reloadAnimation.OnEvent.Dispatch(this);
}

} // namespace Qel::Lumo::Client
