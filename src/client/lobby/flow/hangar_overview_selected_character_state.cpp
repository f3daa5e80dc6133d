/*
 * Runs the hangar screen for one robot: the camera at its slot, its weapon slots, and the buttons
 * to switch, upgrade, unlock or remove it. The slot and the robot come from the shared
 * HangarModel, and both must be set before entry. Clicks that lead to another screen move the
 * hangar machine on, some after storing a choice in the model or passing a request along.
 * Highlight events only refresh the back and upgrade buttons. Removal runs as a routine, and while
 * it is pending the upgrade, unlock and remove clicks are ignored.
 */
#include "client/lobby/flow/hangar_overview_selected_character_state.h"

#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_change_character_state.h"
#include "client/lobby/flow/hangar_change_weapon_state.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_slot_camera.h"
#include "client/lobby/flow/rented_item_purchase.h"
#include "client/lobby/hangar/hangar_item_screens.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.HangarOverviewSelectedCharacterState");

} // namespace

// Members are initialised in the order the class declares them, and _destroyConfirmation is built
// from the _guiManager member, so _guiManager must be declared ahead of it.
HangarOverviewSelectedCharacterState::HangarOverviewSelectedCharacterState(ApplicationContainer& app,
                                                                           DiContainer& lobby)
    : BaseLobbyState(app, lobby), _hangarModel(lobby.Resolve<HangarModel>()),
      _highlightController(lobby.Resolve<IContentHighlightController>()), _guiManager(lobby.Resolve<IGuiManager>()),
      _metaCamera(lobby.Resolve<IMetaCameraManager>()), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _sceneReferencesManager(lobby.Resolve<ISceneReferencesManager>()),
      _hangarService(lobby.Resolve<IHangarViewService>()),
      _rentedItemPurchaseController(lobby.Resolve<IRentedItemPurchaseController>()), _destroyConfirmation(_guiManager) {
}

void HangarOverviewSelectedCharacterState::CustomEnter() {
    // The camera move and the weapon dashboard dereference the slot, so an entry without one fails
    // here, before a screen or a subscription exists.
    if (!_hangarModel.SelectedCharacterSlot) {
        throw LumoException(Format("{0}. Must be setup slot number", StateName()));
    }
    MoveCameraToSlot(_sceneReferencesManager, _metaCamera, App().Resolve<GameSettings>(),
                     *_hangarModel.SelectedCharacterSlot);
    CreateScreen();
    // The weapon properties act only as triggers: the update itself reads the drop-team slot, the
    // menu tab and the battle attention.
    _subscribeAggregator.ListenEvent(_highlightController.WeaponWeight(), [this] { UpdateBackButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_highlightController.WeaponSlotForId(), [this] { UpdateBackButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_highlightController.WeaponSlotForSlotId(),
                                     [this] { UpdateBackButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_highlightController.MenuTab(), [this] { UpdateBackButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_highlightController.GoToBattleAttention(),
                                     [this] { UpdateBackButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_highlightController.UpgradeButtonForItem(),
                                     [this] { UpdateUpgradeButtonHighlight(); });
}

void HangarOverviewSelectedCharacterState::CreateScreen() {
    _screen = _guiManager.CreateDialog<GuiControllerHangarOverviewCharacterScreen>(
        GuiMap::HangarOverviewSelectedCharacterScreen, ShowDialogOptions::DefaultScreenOption,
        ResourcesContextsMap::Lobby);
    // Needs _screen, so it follows the dialog's creation. It throws when the selected slot holds
    // no robot.
    FillWeapons();
    const Model::Character character = SelectedCharacter();
    // The highlight names a robot by its description id, not by its item id, so any robot of that
    // description matches.
    const Maybe<std::string>& tutorialCharacter = _highlightController.DropTeamSlot().Value();
    _screen->SetIsTutorialSelectedCharacter(tutorialCharacter &&
                                            *tutorialCharacter == character.Description().Id.Value());
    // HandleClickUpgrade tests the same pointer, so the button and its handler agree on whether an
    // upgrade state is registered.
    _screen->SetUpgradeAvailable(_hangarModel.UpgradeStates.Character != nullptr);
    _screen->SetUnlockAvailable(Model::RentableItemMixin::IsRented(character));

    _subscribeAggregator.ListenEvent(_screen->NavigationWidget().OnClickBack, [this] { HandleClickBack(); });
    _subscribeAggregator.ListenEvent(_screen->OnClickSwitchCharacter, [this] {
        Machine().ToState<HangarChangeCharacterState>(&typeid(HangarOverviewSelectedCharacterState));
    });
    _subscribeAggregator.ListenEvent(_screen->OnClickUpgradeCharacter, [this] { HandleClickUpgrade(); });
    _subscribeAggregator.ListenEvent(_screen->OnClickUnlockCharacter, [this] { HandleClickUnlock(); });
    _subscribeAggregator.ListenEvent(
        _screen->WeaponsDashboard().OnClickSlot,
        [this](const GameEventSimpleArg<Model::SlotNumber>& slot) { HandleClickSlot(slot.Value); });
    _subscribeAggregator.ListenEvent(_screen->DetailCharacterController().OnRemoveClicked,
                                     [this](const GameEventSimpleArg<Maybe<Model::Character>>& character) {
                                         HandleCharacterRemove(character.Value);
                                     });
    // Sets both highlights from the current values, without waiting for an event; the upgrade
    // update ends by refreshing the back button.
    UpdateUpgradeButtonHighlight();
}

// Looks the robot up anew on each call and returns it by value, so a caller works on its own copy
// from the current player state. It throws after ChangeSelectedCharacterSlot, which sets a slot
// and clears the robot.
Model::Character HangarOverviewSelectedCharacterState::SelectedCharacter() const {
    if (!_hangarModel.SelectedCharacterId) {
        throw LumoException(Format("{0}. The selected slot holds no robot", StateName()));
    }
    return _playerManager.PlayerState().Characters.GetCharacter(*_hangarModel.SelectedCharacterId);
}

// The dashboard is shown the slots as they were when this robot was last on the screen, so that a weapon changed in
// between announces itself.
void HangarOverviewSelectedCharacterState::FillWeapons() {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const Model::Character character = SelectedCharacter();
    SlotWeapons slots;
    for (const Model::CharacterWeaponSlot& slot : character.Description().WeaponSlotsForEquipment) {
        // A slot without a weapon still gets an entry, with an empty weapon, so the dashboard
        // receives the full list in the description's order.
        Maybe<Model::Weapon> weapon;
        if (const Maybe<Engine::ItemId> weaponId = character.TryGetWeaponBySlot(slot.Number)) {
            weapon = player.Weapons.GetWeapon(*weaponId);
        }
        slots.emplace_back(slot, std::move(weapon));
    }
    // A first or different robot is compared with itself, so nothing counts as changed. If the
    // same robot returns with {w1, w3} after {w1, w2}, the old list is kept and the dashboard gets
    // both.
    if (!_lastCharacterId || !(*_lastCharacterId == character.Id())) {
        _lastCharacterId = character.Id();
        _lastWeaponSlots = slots;
    }
    _screen->WeaponsDashboard().SetupSlots(*_hangarModel.SelectedCharacterSlot, slots, _lastWeaponSlots);
    _screen->DetailCharacterController().Sync(character);
    UpdateBackButtonHighlight();
    // Must come after SetupSlots; stored earlier, the new list would replace the old one and no
    // difference would remain.
    _lastWeaponSlots = slots;
}

// True when no robot is highlighted in the drop team or when the highlighted one has this robot's
// description id.
bool HangarOverviewSelectedCharacterState::IsSelectedCharacterValid() const {
    const Maybe<std::string>& highlighted = _highlightController.DropTeamSlot().Value();
    return !highlighted || *highlighted == SelectedCharacter().Description().Id.Value();
}

void HangarOverviewSelectedCharacterState::UpdateBackButtonHighlight() {
    // CustomExit clears _screen before it unsubscribes, so an event in between ends here.
    if (!_screen) {
        return;
    }
    const Maybe<LobbyMenuTab>& tab = _highlightController.MenuTab().Value();
    // Lights the way out when the highlighted target is not on this screen: another robot, a menu
    // tab other than the hangar, or the battle button. A highlighted hangar tab alone leaves the
    // button unlit.
    _screen->NavigationWidget().SetBackButtonHighlight(!IsSelectedCharacterValid() ||
                                                       (tab && !(*tab == LobbyMenuTab::Hangar)) ||
                                                       _highlightController.GoToBattleAttention().Value());
}

void HangarOverviewSelectedCharacterState::UpdateUpgradeButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<std::string>& upgrade = _highlightController.UpgradeButtonForItem().Value();
    // If the upgrade is highlighted for robot A but the drop team highlights B, A's screen keeps
    // the upgrade button unlit and lights the back button instead.
    _screen->SetUpgradeButtonHighlight(IsSelectedCharacterValid() && upgrade &&
                                       *upgrade == SelectedCharacter().Description().Id.Value());
    UpdateBackButtonHighlight();
}

void HangarOverviewSelectedCharacterState::HandleClickSlot(Model::SlotNumber slotNumber) {
    const Model::Character character = SelectedCharacter();
    const Maybe<Model::CharacterWeaponSlot> slot = character.Description().FindEquipmentSlot(slotNumber);
    // The weight below is read from the slot, so a number that the robot's description doesn't
    // list is rejected before the model changes.
    if (!slot) {
        throw LumoException(
            Format("{0} has no weapon slot {1}", character.Description().Id.Value(), slotNumber.Number()));
    }
    const Maybe<Engine::ItemId> weapon = character.TryGetWeaponBySlot(slotNumber);
    _hangarModel.SelectedWeaponSlot = slotNumber;
    // Empty for a slot without a weapon, which also clears the id of an earlier selection; slot
    // and weight are set either way.
    _hangarModel.SelectedWeaponId = weapon;
    _hangarModel.SelectedWeaponWeight = static_cast<int>(slot->Weight);
    Machine().ToState<HangarChangeWeaponState>();
}

void HangarOverviewSelectedCharacterState::HandleClickBack() {
    Machine().ToState<HangarDropTeamOverviewState>();
}

void HangarOverviewSelectedCharacterState::HandleClickUpgrade() {
    // A pending removal blocks the upgrade, since the robot may be about to be destroyed.
    if (_hangarModel.UpgradeStates.Character != nullptr && !_removeProcess) {
        Machine().ToStateWithData(
            *_hangarModel.UpgradeStates.Character,
            HangarUpgradeRequest{&typeid(HangarOverviewSelectedCharacterState), *_hangarModel.SelectedCharacterId});
    }
}

void HangarOverviewSelectedCharacterState::HandleClickUnlock() {
    if (_removeProcess) {
        return;
    }
    // The callback asks the machine for this same state instead of patching the open screen,
    // because the unlock button is set only while the screen is created.
    _rentedItemPurchaseController.ShowPurchaseConfirmation(
        SelectedCharacter(), [this] { Machine().ToState<HangarOverviewSelectedCharacterState>(); });
}

void HangarOverviewSelectedCharacterState::HandleCharacterRemove(const Maybe<Model::Character>& character) {
    // One removal at a time: a further click is dropped until the handle is cleared, as is a
    // request that carries no robot.
    if (!_removeProcess && character) {
        _removeProcess = Processes().Register(RemoveProcess(*character));
    }
}

// Takes the robot by value, so the coroutine keeps its own copy while suspended and can still read
// the faction and id after the robot is destroyed.
Routine HangarOverviewSelectedCharacterState::RemoveProcess(Model::Character character) {
    co_yield _destroyConfirmation.Ask();
    if (!_destroyConfirmation.Confirmed()) {
        // Releases the guard, so the screen's buttons respond again after a refusal.
        _removeProcess = nullptr;
        co_return;
    }
    co_yield WaitWithRoutine(PlayerManagerExtensions::SafeDestroyCharacter(_playerManager, character));
    _removeProcess = nullptr;
    if (const Maybe<Model::Faction>& faction = character.Description().Faction) {
        // The hangar's slot is updated once the destruction routine has finished and before the
        // overview is requested, so the update works from the later player state.
        _hangarService.UpdateSlot(_playerManager.PlayerState(), *faction, *_hangarModel.SelectedCharacterSlot);
        Machine().ToState<HangarDropTeamOverviewState>();
    } else {
        // Without a faction there is no slot to update, so the lobby machine, not the hangar's
        // own, goes to the main screen.
        Log.Error("Can't find faction for character {0}!", character.Id().ToString());
        ResolveLobby<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    }
}

// The routines end with the state; the destroy question they may have asked goes with them.
void HangarOverviewSelectedCharacterState::CustomExit() {
    Processes().UnInit();
    // The state object can be entered again, and a handle left set would block removal, upgrade
    // and unlock there. _lastCharacterId and _lastWeaponSlots are kept, as the next entry compares
    // against them.
    _removeProcess = nullptr;
    _destroyConfirmation.Close();
    if (_screen) {
        // The member is null before Close runs, so a highlight handler set off by the closing
        // finds no screen and returns.
        std::exchange(_screen, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
}

} // namespace Qel::Lumo::Client
