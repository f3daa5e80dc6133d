#pragma once

#include "client/battle/game/input_behaviours.h"
#include "client/battle/hud/weapons/weapon_buttons.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// The panel of the player's own robot: its weapons, its abilities, and the buttons that a touch screen fights with.
class GuiControllerHudWeaponGroup final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                          public IWeaponGroupControls {
public:
    GuiControllerComponentWeaponsContainer& WeaponsContainer() const { return *_weaponsContainer; }
    GuiControllerComponentAbilitiesComponent& AbilitiesController() const { return *_abilitiesController; }

    WeaponGroupButtons HeldButtons() const override;
    bool TakeWeaponClick(const ClientEntity& weapon) override;
    bool IsManualTargetLockEnabled() const;

    void SetWeaponGroupVisible(bool isVisible) { _models->weaponGroupVisible.Value.Set(isVisible); }
    void SetAbilityGroupVisible(bool isVisible) { _models->abilityGroupVisible.Value.Set(isVisible); }
    /// The keyboard's hint for walking, which goes while the robot may not walk.
    void SetMovementHintVisible(bool isVisible) { _models->movementHintVisible.Value.Set(isVisible); }
    /// Switching it off lets go of the cancel button.
    void SetAbilityGuidelineState(bool isEnabled);
    void SyncAbilities(std::span<const AbilityEntities> abilities, const ClientEntity& character);
    static bool IsAbilityGuidelineEnabled(const ClientEntity& character);
    /// Does nothing for a player who has the manual lock switched off.
    void SetTargetLockMode(bool isManual);
    /// Draws the eye to the weapons: all at once on a phone, else one after the other.
    void TriggerWeaponGroupAnimation();

private:
    struct Models {
        ModelsComponentContainer& all;
        ModelComponentBool& abilityGuidelineEnabled = all.Bool("abilityGuidelineEnabled");
        ModelComponentBool& fireButton = all.Bool("fireButton");
        ModelComponentBool& fireNormal = all.Bool("fireNormal", true);
        ModelComponentBool& firePressed = all.Bool("firePressed");
        ModelComponentBool& reloadButton = all.Bool("reloadButton");
        ModelComponentBool& abilityCancelButton = all.Bool("abilityCancelButton");
        ModelComponentBool& weaponGroupVisible = all.Bool("weaponGroupVisible", true);
        ModelComponentBool& abilityGroupVisible = all.Bool("abilityGroupVisible", true);
        ModelComponentBool& movementHintVisible = all.Bool("movementHintVisible", true);
        ModelComponentBool& targetLockButton = all.Bool("targetLockButton");
        ModelComponentBool& targetUnlockButton = all.Bool("targetUnlockButton");
        ModelComponentBool& nextTargetButton = all.Bool("nextTargetButton");
        ModelComponentBool& targetLockButtonVisible = all.Bool("targetLockButtonVisible");
        ModelComponentBool& targetUnlockButtonVisible = all.Bool("targetUnlockButtonVisible");
        ModelComponentBool& nextTargetVisible = all.Bool("nextTargetVisible");
        ModelComponentEvent<>& mobileWeaponAnimation = all.Registry<ModelComponentEvent<>>("mobileWeaponAnimation");
        ModelComponentEvent<>& reloadAnimation = all.Registry<ModelComponentEvent<>>("reloadAnimation");
        ModelComponentFloat& weaponAnimationPause = all.Float("weaponAnimationPause");
    };

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    Routine AnimateWeapons();

    ManagerPlayerSettings* _playerSettings = nullptr;
    std::optional<Models> _models;
    GuiControllerComponentWeaponsContainer* _weaponsContainer = nullptr;
    GuiControllerComponentAbilitiesComponent* _abilitiesController = nullptr;
};

} // namespace Qel::Lumo::Client
