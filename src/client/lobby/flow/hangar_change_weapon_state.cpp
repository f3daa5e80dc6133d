/*
 * Runs the screen on which the player changes the weapon in one weapon slot of the selected robot,
 * and defines the ordering of free items that the robot screen uses too. A selection puts the
 * weapon's model on the robot as a preview; equipping or destroying sends a command from a
 * routine, with `_inputBlock` set while it waits. HangarModel must already name the robot, its
 * drop-team slot and the weapon slot, while the selected weapon may be empty. On exit the weapon
 * slot is redrawn from the player state, so an unconfirmed preview disappears.
 */
#include "client/lobby/flow/hangar_change_weapon_state.h"

#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/hangar_armory_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/rented_item_purchase.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_item_screens.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.HangarChangeWeaponState");

} // namespace

// With a subscription the level leads and a rented item wins a tie: owned 5, rented 5, owned 7
// become owned 7, rented 5, owned 5. Without one, owned items come first whatever their level:
// rented 9, owned 3, owned 5 become owned 5, owned 3, rented 9.
template <class TItem>
void SortFreeItems(std::vector<TItem>& items, bool hasSubscription) {
    // Stable, so items equal in both level and rent keep the order in which the player state lists
    // them.
    std::ranges::stable_sort(items, [hasSubscription](const TItem& left, const TItem& right) {
        const bool leftRented = Model::RentableItemMixin::IsRented(left);
        const bool rightRented = Model::RentableItemMixin::IsRented(right);
        if (hasSubscription) {
            return left.Level() != right.Level() ? left.Level() > right.Level() : (leftRented && !rightRented);
        }
        return leftRented != rightRented ? !leftRented : left.Level() > right.Level();
    });
}

// The template's body is in this source file, so each item type used elsewhere needs its
// instantiation here, or linking fails. The robot screen relies on the second one.
template void SortFreeItems(std::vector<Model::Weapon>&, bool);
template void SortFreeItems(std::vector<Model::Character>&, bool);

HangarChangeWeaponState::HangarChangeWeaponState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _metaCamera(lobby.Resolve<IMetaCameraManager>()),
      _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _contentHighlight(lobby.Resolve<IContentHighlightController>()),
      _hangarService(lobby.Resolve<IHangarViewService>()), _hangarModel(lobby.Resolve<HangarModel>()),
      _guiManager(lobby.Resolve<IGuiManager>()),
      _rentedItemPurchaseController(lobby.Resolve<IRentedItemPurchaseController>()),
      _menuStates(lobby.Resolve<ILobbyMenuStates>()), _destroyConfirmation(_guiManager) {}

void HangarChangeWeaponState::CustomEnter() {
    MetaViewEntity& entity = _hangarService.GetViewEntityBySlot(*_hangarModel.SelectedCharacterSlot);
    // An empty id means an empty slot: no model is put on and FillWeapons preselects nothing.
    if (_hangarModel.SelectedWeaponId) {
        const Model::Weapon weapon = _playerManager.PlayerState().Weapons.GetWeapon(*_hangarModel.SelectedWeaponId);
        _hangarService.ReplaceWeaponAtSlot(*_hangarModel.SelectedCharacterSlot, *_hangarModel.SelectedWeaponSlot,
                                           weapon.Description().Id);
    }
    CreateScreen();

    // The camera comes from the weapon slot's component on the robot's own model, so it depends on
    // which robot stands in the drop-team slot.
    const MetaWeaponSlotComponent* slot =
        MetaViewExtensions::TryGetWeaponSlot(entity, *_hangarModel.SelectedWeaponSlot);
    if (slot == nullptr) {
        Log.Error("Not found weapon slot for meta character: {0}", entity.Object().Name());
        return;
    }
    if (!slot->overviewCamera) {
        Log.Error("Not found weapon camera. Character: {0}, Slot: {1}. Please setup camera", entity.Object().Name(),
                  slot->number);
        return;
    }
    _metaCamera.Camera().ActivateVirtualCamCamera(*slot->overviewCamera, false);
    ChangeSelectWeapon(true);
    _inputBlock = false;
    _subscribeAggregator.ListenEvent(_contentHighlight.EquipButtonFor(), [this] { UpdateEquipButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_contentHighlight.UpgradeButtonForItem(),
                                     [this] { UpdateUpgradeButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_contentHighlight.MenuTab(), [this] { UpdateBackButtonHighlight(); });
    _menuStates.Show({LobbyMenuTab::Storage, LobbyMenuTab::ArmoryWeapons}, true);
    _menuStates.Select(LobbyMenuTab::Storage);
    _subscribeAggregator.ListenEvent(
        _menuStates.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& tab) { HandleReceiveRequestChangeTab(tab.Value); });
}

// Turns the outline of the slot's weapon on or off. An empty slot has no model to outline, so the
// call does nothing there and callers need not check first.
void HangarChangeWeaponState::ChangeSelectWeapon(bool selected) {
    if (_hangarService.CheckHasWeaponOnCharacterSlot(*_hangarModel.SelectedCharacterSlot,
                                                     *_hangarModel.SelectedWeaponSlot)) {
        _hangarService.ChangeSelectWeapon(*_hangarModel.SelectedCharacterSlot, *_hangarModel.SelectedWeaponSlot,
                                          selected);
    }
}

void HangarChangeWeaponState::CreateScreen() {
    _screen = _guiManager.CreateDialog<GuiControllerHangarChangeWeaponScreen>(
        GuiMap::HangarChangeWeaponScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi);
    // The list is filled before OnSelectWeapon has a listener, so its first selection does not
    // pass through HandleSelectWeapon; FillWeapons updates the details and the buy button itself.
    FillWeapons(static_cast<Model::WeaponWeight>(_hangarModel.SelectedWeaponWeight));
    // No upgrade state in the model means there is nowhere to go, and HandleClickUpgrade tests the
    // same pointer.
    _screen->SetUpgradeAvailable(_hangarModel.UpgradeStates.Weapon != nullptr);
    _subscribeAggregator.ListenEvent(_screen->NavigationWidget().OnClickBack, [this] { HandleClickBack(); });
    _subscribeAggregator.ListenEvent(_screen->OnClickChangeWeapon, [this] { HandleClickChangeWeapon(); });
    _subscribeAggregator.ListenEvent(_screen->OnClickUpgrade, [this] { HandleClickUpgrade(); });
    _subscribeAggregator.ListenEvent(_screen->OnClickBuyWeapon, [this] { HandleBuyWeapon(); });
    _subscribeAggregator.ListenEvent(
        _screen->WeaponsDashboard().OnSelectWeapon,
        [this](const GameEventSimpleArg<Engine::ItemId>& id) { HandleSelectWeapon(id.Value); });
    _subscribeAggregator.ListenEvent(
        _screen->DetailWeaponDescriptionWidget().OnRemoveClicked,
        [this](const GameEventSimpleArg<Maybe<Model::Weapon>>& weapon) { HandleRemoveWeapon(weapon.Value); });
    UpdateUpgradeButtonHighlight();
}

// Lists the slot's weapon first, then the free ones that fit: no abilities, the slot's weight, the
// robot's faction. If the slot is empty nothing is preselected, unlike in the robot screen, and
// the player has to pick a weapon.
void HangarChangeWeaponState::FillWeapons(Model::WeaponWeight weight) {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const Model::Character character = player.Characters.GetCharacter(*_hangarModel.SelectedCharacterId);
    std::vector<Model::Weapon> weapons;
    Maybe<Model::Weapon> selected;
    if (_hangarModel.SelectedWeaponId) {
        selected = player.Weapons.GetWeapon(*_hangarModel.SelectedWeaponId);
        weapons.push_back(*selected);
    }
    std::vector<Model::Weapon> free;
    for (const Model::Weapon& weapon : player.Weapons) {
        // IsEquipped also keeps the slot's own weapon, already put first, from being listed again.
        // There is no comparison of ids here, so the selected weapon is expected to be an equipped
        // one.
        if (!weapon.Description().IsAbility() && weapon.Description().Weight == weight &&
            weapon.Faction() == character.Faction() && !weapon.IsEquipped()) {
            free.push_back(weapon);
        }
    }
    SortFreeItems(free, PlayerManagerExtensions::HasActiveSubscription(_playerManager));
    weapons.insert(weapons.end(), free.begin(), free.end());
    GuiControllerHangarWeaponsDashboardItemIdentifier& dashboard = _screen->WeaponsDashboard();
    dashboard.AddWeapons(weapons);
    dashboard.ChangeActiveSelectInput(true);
    _screen->ChangeHasSelectionState(selected.HasValue());
    if (selected) {
        dashboard.SetEquipped(selected->Id());
        dashboard.Select(selected->Id());
        _screen->DetailWeaponDescriptionWidget().Sync(*selected);
        _screen->SetBuyButtonState(Model::RentableItemMixin::IsRented(*selected));
    }
    UpdateBackButtonHighlight();
}

void HangarChangeWeaponState::HandleSelectWeapon(const Engine::ItemId& id) {
    if (_inputBlock) {
        return;
    }
    const Model::Weapon weapon = _playerManager.PlayerState().Weapons.GetWeapon(id);
    ChangeSelectWeapon(true);
    _screen->ChangeHasSelectionState(true);
    _screen->DetailWeaponDescriptionWidget().Sync(weapon);
    _screen->SetBuyButtonState(Model::RentableItemMixin::IsRented(weapon));
    // Only the model on the robot changes; the player's slot and SelectedWeaponId stay as they
    // were until a command succeeds.
    _hangarService.ReplaceWeaponAtSlot(*_hangarModel.SelectedCharacterSlot, *_hangarModel.SelectedWeaponSlot,
                                       weapon.Description().Id);
    // The new model is outlined in place of the one it replaced.
    ChangeSelectWeapon(true);
    // Both highlights compare the hint with the selected weapon, so each new selection has to
    // refresh them.
    UpdateEquipButtonHighlight();
    UpdateUpgradeButtonHighlight();
}

void HangarChangeWeaponState::HandleClickChangeWeapon() {
    const Maybe<Engine::ItemId> weaponId = _screen->WeaponsDashboard().SelectedWeaponId();
    if (_inputBlock || !weaponId) {
        return;
    }
    // Blocks a second click, and also back and the tabs, until EquipProcess has its answer:
    // leaving the state would end the routine in the middle of its wait.
    _inputBlock = true;
    Processes().Register(EquipProcess(*_hangarModel.SelectedCharacterId, *weaponId, *_hangarModel.SelectedWeaponSlot));
}

// The ids and the slot are copies, so the routine keeps working on what was chosen at the click.
Routine HangarChangeWeaponState::EquipProcess(Engine::ItemId characterId, Engine::ItemId weaponId,
                                              Model::SlotNumber weaponSlot) {
    const Task<SharedPlayer> equip =
        _playerManager.ExecuteCommand(Model::EquipWeaponCommand::Create(characterId, weaponId, weaponSlot));
    co_yield WaitWithRoutine(equip);
    _inputBlock = false;
    // After a refusal the screen stays open, with input free again and the preview still on the
    // robot.
    if (!equip.IsCompletedSuccessfully()) {
        co_return;
    }
    // The player as the command returned it. The slot is read from there, so the model shows what
    // the slot really holds and not merely what was asked for.
    const Model::LumoPlayer& player = *equip.Result();
    if (const Maybe<Engine::ItemId> equipped =
            player.Characters.GetCharacter(characterId).TryGetWeaponBySlot(weaponSlot)) {
        _hangarService.ReplaceWeaponAtSlot(*_hangarModel.SelectedCharacterSlot, weaponSlot,
                                           player.Weapons.GetWeapon(*equipped).Description().Id);
    }
    _screen->WeaponsDashboard().SetEquipped(weaponId);
    Machine().ToState<HangarOverviewSelectedCharacterState>();
}

void HangarChangeWeaponState::HandleClickUpgrade() {
    const Maybe<Engine::ItemId> weaponId = _screen->WeaponsDashboard().SelectedWeaponId();
    if (_inputBlock || !weaponId || _hangarModel.UpgradeStates.Weapon == nullptr) {
        return;
    }
    // Not cleared here, because the state is being left; the next CustomEnter frees the input
    // again.
    _inputBlock = true;
    // The request carries this state's type along with the weapon. A type_info object lives until
    // the program ends, so passing its address is sound.
    Machine().ToStateWithData(*_hangarModel.UpgradeStates.Weapon,
                              HangarUpgradeRequest{&typeid(HangarChangeWeaponState), *weaponId});
}

void HangarChangeWeaponState::HandleBuyWeapon() {
    // The weapon comes from the details panel, not from the dashboard, so what is bought is what
    // the player sees described.
    const Maybe<Model::Weapon>& weapon = _screen->DetailWeaponDescriptionWidget().CurrentWeapon();
    if (_inputBlock || !weapon) {
        return;
    }
    // Entering the same state again builds the list and the buy button from the player state after
    // the purchase.
    _rentedItemPurchaseController.ShowPurchaseConfirmation(*weapon,
                                                           [this] { Machine().ToState<HangarChangeWeaponState>(); });
}

void HangarChangeWeaponState::HandleRemoveWeapon(const Maybe<Model::Weapon>& weapon) {
    if (_inputBlock || _removeWeaponProcess || !weapon) {
        return;
    }
    _inputBlock = true;
    _removeWeaponProcess = Processes().Register(RemoveWeaponProcess(*weapon));
}

// Takes a copy of the weapon, since the handler's reference need not outlive the click. Each way
// out clears both the handle and the input block, without which the screen would ignore further
// clicks.
Routine HangarChangeWeaponState::RemoveWeaponProcess(Model::Weapon weapon) {
    // An equipped weapon gets an explanation instead of the question, and no command is sent; it
    // has to leave its slot first.
    if (weapon.IsEquipped()) {
        co_yield GuiManagerErrorDialogExtensions::ShowErrorDialog(
            _guiManager, "equipped_item", "can_not_destroy_equipped_item_description", "error_dialog_accept");
        _removeWeaponProcess = nullptr;
        _inputBlock = false;
        co_return;
    }
    co_yield _destroyConfirmation.Ask();
    if (!_destroyConfirmation.Confirmed()) {
        _removeWeaponProcess = nullptr;
        _inputBlock = false;
        co_return;
    }
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(Model::DestroyItemCommand::Create(weapon)));
    _removeWeaponProcess = nullptr;
    _inputBlock = false;
    // The next entry passes this id to GetWeapon, so it must not go on naming a weapon that was
    // destroyed. Destroying any other weapon leaves the slot's selection alone.
    if (_hangarModel.SelectedWeaponId && *_hangarModel.SelectedWeaponId == weapon.Id()) {
        _hangarModel.SelectedWeaponId = {};
    }
    Machine().ToState<HangarChangeWeaponState>();
}

void HangarChangeWeaponState::HandleClickBack() {
    if (!_inputBlock) {
        Machine().ToState<HangarOverviewSelectedCharacterState>();
    }
}

void HangarChangeWeaponState::HandleReceiveRequestChangeTab(const std::string& tab) {
    // The other tab shown, Storage, stands for this screen, so asking for it does nothing.
    if (tab == LobbyMenuTab::ArmoryWeaponsId && !_inputBlock) {
        Machine().ToState<HangarWeaponArmoryState>();
    }
}

// Gives the kind of the selected weapon, not its item id, because the hints name descriptions.
// Empty without a screen or a selection.
Maybe<std::string> HangarChangeWeaponState::SelectedWeaponDescriptionId() const {
    const Maybe<Engine::ItemId> selected =
        _screen ? _screen->WeaponsDashboard().SelectedWeaponId() : Maybe<Engine::ItemId>();
    if (!selected) {
        return {};
    }
    return _playerManager.PlayerState().Weapons.GetWeapon(*selected).Description().Id.Value();
}

// Whether the hint about a drop-team slot, if there is one, concerns the robot on show. No hint
// fits any robot; a hint naming another robot's description makes this false.
bool HangarChangeWeaponState::IsCharacterValid() const {
    const Maybe<std::string>& highlighted = _contentHighlight.DropTeamSlot().Value();
    return !highlighted || *highlighted == _playerManager.PlayerState()
                                               .Characters.GetCharacter(*_hangarModel.SelectedCharacterId)
                                               .Description()
                                               .Id.Value();
}

// The hints are tried in a fixed order: the robot, then the weight, then the weapon in the slot. A
// weight hint decides alone: if it matches the slot, the result is true even when WeaponSlotForId
// names another weapon.
bool HangarChangeWeaponState::IsWeaponSlotValid() const {
    if (!IsCharacterValid()) {
        return false;
    }
    if (const Maybe<Model::WeaponWeight>& weight = _contentHighlight.WeaponWeight().Value()) {
        return static_cast<int>(*weight) == _hangarModel.SelectedWeaponWeight;
    }
    const Maybe<std::string>& slotFor = _contentHighlight.WeaponSlotForId().Value();
    // With an empty slot there is no weapon to compare, so a hint naming one does not rule the
    // slot out.
    if (!_hangarModel.SelectedWeaponId || !slotFor) {
        return true;
    }
    return *slotFor ==
           _playerManager.PlayerState().Weapons.GetWeapon(*_hangarModel.SelectedWeaponId).Description().Id.Value();
}

void HangarChangeWeaponState::UpdateEquipButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<std::string> selected = SelectedWeaponDescriptionId();
    const Maybe<std::string>& equipFor = _contentHighlight.EquipButtonFor().Value();
    // The slot has to fit as well as the weapon: the hinted weapon selected in a slot of the wrong
    // weight leaves the button dark.
    _screen->SetEquipButtonHighlight(selected && IsWeaponSlotValid() && equipFor && *equipFor == *selected);
}

void HangarChangeWeaponState::UpdateUpgradeButtonHighlight() {
    if (!_screen) {
        return;
    }
    // Refreshed here too, so handlers that call for the upgrade highlight bring the back button up
    // to date with it.
    UpdateBackButtonHighlight();
    const Maybe<std::string> selected = SelectedWeaponDescriptionId();
    const Maybe<std::string>& upgradeFor = _contentHighlight.UpgradeButtonForItem().Value();
    // Upgrading does not depend on the slot, so the robot check is enough here, where the equip
    // button needs IsWeaponSlotValid.
    _screen->SetUpgradeButtonHighlight(selected && IsCharacterValid() && upgradeFor && *upgradeFor == *selected);
}

void HangarChangeWeaponState::UpdateBackButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<LobbyMenuTab>& tab = _contentHighlight.MenuTab().Value();
    // Any one of three reasons lights it: the hint is for another robot, a tab other than Hangar
    // and ArmoryWeapons is hinted, or the call to battle is on. With the right robot, a hint to
    // ArmoryWeapons alone leaves it dark, since that tab is in this screen's menu.
    _screen->NavigationWidget().SetBackButtonHighlight(
        !IsCharacterValid() || (tab && !(*tab == LobbyMenuTab::Hangar) && !(*tab == LobbyMenuTab::ArmoryWeapons)) ||
        _contentHighlight.GoToBattleAttention().Value());
}

// Whatever was previewed goes; the slot shows again what the player has there, and loses its outline.
void HangarChangeWeaponState::CustomExit() {
    // The robot, its slot and the weapon slot must still be set in the model at this point; they
    // are dereferenced without a test.
    const Model::Character character =
        _playerManager.PlayerState().Characters.GetCharacter(*_hangarModel.SelectedCharacterId);
    if (const Maybe<Engine::ItemId> weaponId = character.TryGetWeaponBySlot(*_hangarModel.SelectedWeaponSlot)) {
        _hangarService.ReplaceWeaponAtSlot(*_hangarModel.SelectedCharacterSlot, *_hangarModel.SelectedWeaponSlot,
                                           _playerManager.PlayerState().Weapons.GetWeapon(*weaponId).Description().Id);
    } else {
        _hangarService.RemoveWeaponAtAtSlot(*_hangarModel.SelectedCharacterSlot, *_hangarModel.SelectedWeaponSlot);
    }
    // Comes after the replacement, so that the outline is taken off the model that stays on the
    // robot. For a slot just emptied it does nothing.
    ChangeSelectWeapon(false);
    if (_screen) {
        // The member is already null while the dialog closes, so a highlight update during that
        // time returns early.
        std::exchange(_screen, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
    // The routines end before the question they may be waiting for is closed, so closing it cannot
    // resume RemoveWeaponProcess.
    Processes().UnInit();
    // Otherwise HandleRemoveWeapon would take the ended routine for a running one after the next
    // entry.
    _removeWeaponProcess = nullptr;
    _destroyConfirmation.Close();
    _menuStates.Hide();
}

} // namespace Qel::Lumo::Client
