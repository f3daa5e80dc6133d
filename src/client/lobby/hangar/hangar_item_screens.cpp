/*
 * Connects three hangar screens to their view models and child controllers. In CustomInit a screen
 * registers its buttons, dashboard, detail and navigation widgets, forwards button clicks as its
 * own events, and stores the pointers that its setters and getters dereference, so those may only
 * be called afterwards. The two screens that offer a choice also listen to their dashboard and,
 * when the equipped or the selected item changes, compare the two ids in UpdateEquipped to decide
 * what the player is offered.
 */
#include "client/lobby/hangar/hangar_item_screens.h"

#include "client/core/locked_content.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"

namespace Qel::Lumo::Client {

void GuiControllerHangarOverviewCharacterScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    // This button is not kept, as nothing here changes its state later; the upgrade and unlock
    // buttons are, because SetUpgradeAvailable and SetUnlockAvailable disable them.
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("switchCharacterButton").OnClick,
                               OnClickSwitchCharacter);
    _upgradeButton = &controllers.Registry<GuiComponentButton>("upgradeCharacterButton");
    Subscriptions().Redispatch(_upgradeButton->OnClick, OnClickUpgradeCharacter);
    _unlockButton = &controllers.Registry<GuiComponentButton>("unlockButton");
    Subscriptions().Redispatch(_unlockButton->OnClick, OnClickUnlockCharacter);
    _weapons = &controllers.Registry<GuiControllerHangarWeaponsDashboardItemIdentifier>("weapons");
    _navigation = &controllers.Registry<GuiControllerHangarNavigationWidget>("navigation");
    _navigation->SetScreenName("hangar_overview_character_screen_name");
    // The detail widget needs an id at construction, before any robot has been given to the
    // screen, so it starts with 0. Callers reach it through DetailCharacterController.
    _detail = &controllers.RegistryComponent(
        "characterDetailWidget",
        std::make_shared<GuiControllerHangarCharacter<Engine::ItemId>>(Engine::ItemId::ValueOf(0)));
    _upgradeButtonHighlight = &model.Bool("upgradeButtonHighlight");
    _isTutorialSelectedCharacter = &model.Bool("isTutorialSelectedCharacter");
}

void GuiControllerHangarChangeCharacterScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    // Kept as a member because UpdateEquipped disables it for the robot already in the slot.
    _switchButton = &controllers.Registry<GuiComponentButton>("switchCharacterButton");
    Subscriptions().Redispatch(_switchButton->OnClick, OnSwitchCharacter);
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("buyButton").OnClick, OnBuyCharacter);
    _hasBuyButton = &model.Bool("hasBuyButton");
    _characters = &controllers.Registry<GuiControllerHangarCharactersDashboardItemIdentifier>("characters");
    _detail = &controllers.RegistryComponent(
        "characterDetailWidget",
        std::make_shared<GuiControllerHangarCharacter<Engine::ItemId>>(Engine::ItemId::ValueOf(0)));
    _hasSelection = &model.Bool("hasSelection");
    _isEquipped = &model.Bool("isEquipped");
    _navigation = &controllers.Registry<GuiControllerHangarNavigationWidget>("navigation");
    _navigation->SetScreenName("hangar_change_character_screen_name");
    _isEquipButtonHighlighted = &model.Bool("isEquipButtonHighlighted");
    _upgradeButtonHighlight = &model.Bool("upgradeButtonHighlight");
    // Either side of the comparison can change alone, the equipped robot after a switch and the
    // selected one with another card, so both events lead to the same update.
    Subscriptions().ListenEvent(_characters->OnChangeEquippedCharacter, [this] { UpdateEquipped(); });
    Subscriptions().ListenEvent(_characters->OnSelectCharacter, [this] { UpdateEquipped(); });
}

void GuiControllerHangarChangeCharacterScreen::UpdateEquipped() {
    const Maybe<Engine::ItemId>& equippedId = _characters->EquippedCharacterId();
    const Maybe<Engine::ItemId> selectedId = _characters->SelectedCharacterId();
    // Both ids must be present before they are dereferenced. With robot 7 equipped, selecting 7
    // disables the switch button and selecting 9 enables it; if either id is absent the result is
    // false and the button stays enabled.
    const bool equipped = equippedId && selectedId && *equippedId == *selectedId;
    _switchButton->SetDisable(equipped);
    _isEquipped->Value.Set(equipped);
}

void GuiControllerHangarChangeWeaponScreen::Inject(DiContainer& container) {
    // Needed before CustomInit, whose call to UpdateEquipped may already ask this manager.
    _lockedContentManager = &container.Resolve<ILockedContentManager>();
}

void GuiControllerHangarChangeWeaponScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _hasSelection = &model.Bool("hasSelection");
    _canSwitch = &model.Bool("canSwitch");
    _hasUpgradeButton = &model.Bool("hasUpgradeButton");
    _isEquipButtonHighlighted = &model.Bool("isEquipButtonHighlighted");
    _weapons = &controllers.Registry<GuiControllerHangarWeaponsDashboardItemIdentifier>("weapons");
    // Gives both flags a computed value before the dashboard's first event. It uses _weapons,
    // _canSwitch and _hasUpgradeButton, so it has to stay below their assignments.
    UpdateEquipped();
    _detail = &controllers.Registry<GuiControllerDetailWeaponDescriptionComponent>("detailWeaponDescription");
    _navigation = &controllers.Registry<GuiControllerHangarNavigationWidget>("navigation");
    _navigation->SetScreenName("hangar_change_weapon_screen_name");
    _upgradeButtonHighlight = &model.Bool("upgradeButtonHighlight");
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("switchWeaponButton").OnClick,
                               OnClickChangeWeapon);
    // Two separate controls act on this button: SetUpgradeAvailable disables it, while
    // UpdateEquipped sets the hasUpgradeButton flag in the model.
    _upgradeButton = &controllers.Registry<GuiComponentButton>("upgradeWeaponButton");
    Subscriptions().Redispatch(_upgradeButton->OnClick, OnClickUpgrade);
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("buyWeaponButton").OnClick, OnClickBuyWeapon);
    _hasBuyButton = &model.Bool("hasBuyButton");
    Subscriptions().ListenEvent(_weapons->OnChangeEquippedWeapon, [this] { UpdateEquipped(); });
    Subscriptions().ListenEvent(_weapons->OnSelectWeapon, [this] { UpdateEquipped(); });
}

void GuiControllerHangarChangeWeaponScreen::UpdateEquipped() {
    const Maybe<Engine::ItemId>& equippedId = _weapons->EquippedWeaponId();
    const Maybe<Engine::ItemId> selectedId = _weapons->SelectedWeaponId();
    // An empty slot or a missing selection counts as switchable; only two equal ids rule it out.
    // The || order also keeps an absent id from being dereferenced.
    const bool canSwitch = !equippedId || !selectedId || !(*selectedId == *equippedId);
    _canSwitch->Value.Set(canSwitch);
    // Switching and upgrading are never offered together. With weapon 12 in the slot, selecting 15
    // offers the switch; selecting 12 offers the upgrade if weapon upgrades are unlocked, and
    // neither if they are not.
    _hasUpgradeButton->Value.Set(!canSwitch && _lockedContentManager->IsUnlocked(LockableContent::WeaponUpgrades));
}

} // namespace Qel::Lumo::Client
