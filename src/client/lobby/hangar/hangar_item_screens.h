#pragma once

#include "client/gui/binding/button.h"
#include "client/gui/core/gui_controller.h"
#include "client/lobby/hangar/hangar_item_cards.h"

namespace Qel::Lumo::Client {

class GuiControllerDetailWeaponDescriptionComponent;
class GuiControllerHangarNavigationWidget;
class ILockedContentManager;

// The hangar's screens of one robot of the drop team: its overview, the choice of another robot for its slot, and the
// choice of a weapon for one of its slots. They raise events and show state; the hangar's states decide.

/// One robot with its weapon slots, and the buttons switch, upgrade and unlock.
class GuiControllerHangarOverviewCharacterScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetUpgradeButtonHighlight(bool isHighlighted) { _upgradeButtonHighlight->Value.Set(isHighlighted); }
    void SetIsTutorialSelectedCharacter(bool isSelected) { _isTutorialSelectedCharacter->Value.Set(isSelected); }
    /// Upgrading and buying out lead to screens of their own, which a build may lack.
    void SetUpgradeAvailable(bool isAvailable) { _upgradeButton->SetDisable(!isAvailable); }
    void SetUnlockAvailable(bool isAvailable) { _unlockButton->SetDisable(!isAvailable); }

    GuiControllerHangarWeaponsDashboardItemIdentifier& WeaponsDashboard() const { return *_weapons; }
    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigation; }
    GuiControllerHangarCharacter<Engine::ItemId>& DetailCharacterController() const { return *_detail; }

    GameEvent<> OnClickSwitchCharacter;
    GameEvent<> OnClickUpgradeCharacter;
    GameEvent<> OnClickUnlockCharacter;

private:
    void CustomInit() override;

    GuiComponentButton* _upgradeButton = nullptr;
    GuiComponentButton* _unlockButton = nullptr;
    GuiControllerHangarWeaponsDashboardItemIdentifier* _weapons = nullptr;
    GuiControllerHangarNavigationWidget* _navigation = nullptr;
    GuiControllerHangarCharacter<Engine::ItemId>* _detail = nullptr;
    ModelComponentBool* _upgradeButtonHighlight = nullptr;
    ModelComponentBool* _isTutorialSelectedCharacter = nullptr;
};

/// The faction's free robots as cards beside the one in the slot, the selected one in detail, switch and buy.
class GuiControllerHangarChangeCharacterScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetBuyButtonState(bool isAvailable) { _hasBuyButton->Value.Set(isAvailable); }
    void ChangeHasSelectionState(bool hasSelection) { _hasSelection->Value.Set(hasSelection); }
    void SetEquipButtonHighlight(bool isHighlighted) { _isEquipButtonHighlighted->Value.Set(isHighlighted); }
    void SetUpgradeButtonHighlight(bool isHighlighted) { _upgradeButtonHighlight->Value.Set(isHighlighted); }

    GuiControllerHangarCharactersDashboardItemIdentifier& CharactersDashboard() const { return *_characters; }
    GuiControllerHangarCharacter<Engine::ItemId>& DetailCharacterController() const { return *_detail; }
    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigation; }
    GuiComponentButton& SwitchCharacterButton() const { return *_switchButton; }

    GameEvent<> OnSwitchCharacter;
    GameEvent<> OnBuyCharacter;

private:
    void CustomInit() override;
    /// Switching to the robot already in the slot is pointless.
    void UpdateEquipped();

    GuiComponentButton* _switchButton = nullptr;
    GuiControllerHangarCharactersDashboardItemIdentifier* _characters = nullptr;
    GuiControllerHangarCharacter<Engine::ItemId>* _detail = nullptr;
    GuiControllerHangarNavigationWidget* _navigation = nullptr;
    ModelComponentBool* _hasBuyButton = nullptr;
    ModelComponentBool* _hasSelection = nullptr;
    ModelComponentBool* _isEquipped = nullptr;
    ModelComponentBool* _isEquipButtonHighlighted = nullptr;
    ModelComponentBool* _upgradeButtonHighlight = nullptr;
};

/// The player's weapons that fit one slot, the selected one in detail, switch, upgrade and buy.
class GuiControllerHangarChangeWeaponScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void ChangeHasSelectionState(bool hasSelectionWeapon) { _hasSelection->Value.Set(hasSelectionWeapon); }
    void SetEquipButtonHighlight(bool isHighlighted) { _isEquipButtonHighlighted->Value.Set(isHighlighted); }
    void SetUpgradeButtonHighlight(bool isHighlighted) { _upgradeButtonHighlight->Value.Set(isHighlighted); }
    void SetUpgradeAvailable(bool isAvailable) { _upgradeButton->SetDisable(!isAvailable); }
    /// Offered for a rented weapon.
    void SetBuyButtonState(bool isAvailable) { _hasBuyButton->Value.Set(isAvailable); }

    GuiControllerHangarWeaponsDashboardItemIdentifier& WeaponsDashboard() const { return *_weapons; }
    GuiControllerDetailWeaponDescriptionComponent& DetailWeaponDescriptionWidget() const { return *_detail; }
    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigation; }

    GameEvent<> OnClickChangeWeapon;
    GameEvent<> OnClickUpgrade;
    GameEvent<> OnClickBuyWeapon;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    /// The weapon already in the slot can be upgraded rather than switched to.
    void UpdateEquipped();

    ILockedContentManager* _lockedContentManager = nullptr;
    GuiComponentButton* _upgradeButton = nullptr;
    GuiControllerHangarWeaponsDashboardItemIdentifier* _weapons = nullptr;
    GuiControllerDetailWeaponDescriptionComponent* _detail = nullptr;
    ModelComponentBool* _hasBuyButton = nullptr;
    GuiControllerHangarNavigationWidget* _navigation = nullptr;
    ModelComponentBool* _hasSelection = nullptr;
    ModelComponentBool* _canSwitch = nullptr;
    ModelComponentBool* _hasUpgradeButton = nullptr;
    ModelComponentBool* _isEquipButtonHighlighted = nullptr;
    ModelComponentBool* _upgradeButtonHighlight = nullptr;
};

} // namespace Qel::Lumo::Client
