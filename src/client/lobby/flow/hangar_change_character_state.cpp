/*
 * Runs the screen on which the player picks the robot for one drop-team slot. On entry the camera
 * goes to the slot and the list is built from the player state. Selecting a robot changes what the
 * slot shows, not what the player has; EquipProcess and RemoveProcess send the commands and then
 * move on to another state. While one of them waits, `_inputBlock` makes the click handlers return
 * at once. HangarModel must name a slot before entry, and on exit the slot's view is rebuilt from
 * the player state, which drops a preview.
 */
#include "client/lobby/flow/hangar_change_character_state.h"

#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_armory_state.h"
#include "client/lobby/flow/hangar_change_weapon_state.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/hangar_slot_camera.h"
#include "client/lobby/flow/rented_item_purchase.h"
#include "client/lobby/hangar/hangar_item_screens.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.HangarChangeCharacterState");

// Robots already equipped do not count, so a faction whose robots are all in use gives false, as
// does one without robots.
bool HasFreeCharacter(const Model::LumoPlayer& player, Model::Faction faction) {
    return std::ranges::any_of(player.Characters.GetCharactersOf(faction),
                               [](const Model::Character& character) { return !character.IsEquipped(); });
}

} // namespace

// `_destroyConfirmation` is built from the member `_guiManager`, which works because the class
// declares `_guiManager` earlier: members are initialised in the order of declaration, not of this
// list.
HangarChangeCharacterState::HangarChangeCharacterState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _hangarModel(lobby.Resolve<HangarModel>()),
      _factionViewService(lobby.Resolve<FactionViewService>()), _guiManager(lobby.Resolve<IGuiManager>()),
      _hangarService(lobby.Resolve<IHangarViewService>()), _metaCamera(lobby.Resolve<IMetaCameraManager>()),
      _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _sceneReferencesManager(lobby.Resolve<ISceneReferencesManager>()),
      _contentHighlight(lobby.Resolve<IContentHighlightController>()),
      _rentedItemPurchaseController(lobby.Resolve<IRentedItemPurchaseController>()),
      _lobbyMenuService(lobby.Resolve<ILobbyMenuStates>()), _destroyConfirmation(_guiManager) {}

void HangarChangeCharacterState::CustomEnter() {
    // Cleared before CreateScreen, which preselects a robot: HandleSelectCharacter drops
    // selections while the flag is set.
    _inputBlock = false;
    // The handlers and CustomExit dereference the slot without testing it, so an entry without one
    // has to stop here.
    if (!_hangarModel.SelectedCharacterSlot) {
        throw LumoException(Format("{0}. Must be setup slot number", StateName()));
    }
    MoveCameraToSlot(_sceneReferencesManager, _metaCamera, App().Resolve<GameSettings>(),
                     *_hangarModel.SelectedCharacterSlot);
    CreateScreen();
    _lobbyMenuService.Show({LobbyMenuTab::Storage, LobbyMenuTab::ArmoryCharacters}, true);
    _lobbyMenuService.Select(LobbyMenuTab::Storage);
    _subscribeAggregator.ListenEvent(
        _lobbyMenuService.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& tab) { HandleReceiveRequestChangeTab(tab.Value); });
}

void HangarChangeCharacterState::CreateScreen() {
    _screen = _guiManager.CreateDialog<GuiControllerHangarChangeCharacterScreen>(
        GuiMap::HangarChangeCharacterScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi);
    _subscribeAggregator.ListenEvent(_screen->NavigationWidget().OnClickBack, [this] { HandleClickBack(); });
    _subscribeAggregator.ListenEvent(_screen->OnSwitchCharacter, [this] { HandleSwitchCharacter(); });
    _subscribeAggregator.ListenEvent(_screen->OnBuyCharacter, [this] { HandleBuyCharacter(); });
    // Attached before CreateUiCharacters fills the list, so that a selection event raised by its
    // Select call reaches HandleSelectCharacter too.
    _subscribeAggregator.ListenEvent(
        _screen->CharactersDashboard().OnSelectCharacter,
        [this](const GameEventSimpleArg<Engine::ItemId>& id) { HandleSelectCharacter(id.Value); });
    _subscribeAggregator.ListenEvent(_screen->DetailCharacterController().OnRemoveClicked,
                                     [this](const GameEventSimpleArg<Maybe<Model::Character>>& character) {
                                         HandleRemoveCharacter(character.Value);
                                     });
    _subscribeAggregator.ListenEvent(_contentHighlight.EquipButtonFor(), [this] { UpdateEquipButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_contentHighlight.UpgradeButtonForItem(),
                                     [this] { UpdateUpgradeButtonHighlight(); });
    _subscribeAggregator.ListenEvent(_contentHighlight.MenuTab(), [this] { UpdateBackButtonHighlight(); });
    CreateUiCharacters();
    // The listeners above react to later changes; these calls set the first state. They follow the
    // filling of the list because the equip and upgrade highlights depend on its selection.
    UpdateEquipButtonHighlight();
    UpdateUpgradeButtonHighlight();
    UpdateBackButtonHighlight();
}

// Lists the slot's robot first and the free ones after it in the order of SortFreeItems. The
// slot's robot is preselected, or the first free one if the slot is empty; with neither, the
// screen is told that nothing is selected.
void HangarChangeCharacterState::CreateUiCharacters() {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    std::vector<Model::Character> characters;
    Maybe<Engine::ItemId> selection;
    if (_hangarModel.SelectedCharacterId) {
        characters.push_back(player.Characters.GetCharacter(*_hangarModel.SelectedCharacterId));
        selection = _hangarModel.SelectedCharacterId;
    }
    std::vector<Model::Character> free;
    for (const Model::Character& character :
         player.Characters.GetCharactersOf(_factionViewService.CurrentFaction().Value())) {
        if (!character.IsEquipped()) {
            free.push_back(character);
        }
    }
    SortFreeItems(free, PlayerManagerExtensions::HasActiveSubscription(_playerManager));
    for (const Model::Character& character : free) {
        // The robot named by the model may itself be unequipped and so also be among the free
        // ones. It must not be listed twice: with 7 selected and 9, 7, 4 free, the list is 7, 9,
        // 4.
        if (std::ranges::none_of(
                characters, [&character](const Model::Character& listed) { return listed.Id() == character.Id(); })) {
            characters.push_back(character);
            if (!selection) {
                selection = character.Id();
            }
        }
    }
    GuiControllerHangarCharactersDashboardItemIdentifier& dashboard = _screen->CharactersDashboard();
    for (const Model::Character& character : characters) {
        dashboard.AddCharacter(character);
    }
    _screen->ChangeHasSelectionState(selection.HasValue());
    if (selection) {
        dashboard.Select(*selection);
        // Buying out makes sense for a rented robot, so the button follows the rent of the
        // preselected one.
        _screen->SetBuyButtonState(Model::RentableItemMixin::IsRented(player.Characters.GetCharacter(*selection)));
    }
    // The mark belongs to the slot's robot alone. A free robot that was preselected for an empty
    // slot gets none.
    if (_hangarModel.SelectedCharacterId) {
        dashboard.SetEquipped(*_hangarModel.SelectedCharacterId);
    }
}

// Empty without a screen or a selection. The robot is looked up anew on each call, so it reflects
// the current player state rather than the copy the list was filled with.
Maybe<Model::Character> HangarChangeCharacterState::SelectedCharacter() const {
    const Maybe<Engine::ItemId> id =
        _screen ? _screen->CharactersDashboard().SelectedCharacterId() : Maybe<Engine::ItemId>();
    return id ? _playerManager.PlayerState().Characters.FindCharacter(*id) : Maybe<Model::Character>();
}

void HangarChangeCharacterState::HandleSelectCharacter(const Maybe<Engine::ItemId>& id) {
    if (_inputBlock) {
        return;
    }
    // Off first, so that an empty selection leaves it off; a rented robot turns it on again below.
    _screen->SetBuyButtonState(false);
    if (id) {
        const Model::Character character = _playerManager.PlayerState().Characters.GetCharacter(*id);
        // A preview: neither the player nor HangarModel changes here, and CustomExit puts the
        // slot's real robot back.
        _hangarService.ReplaceCharacterAtSlot(*_hangarModel.SelectedCharacterSlot, character);
        _screen->DetailCharacterController().Sync(character);
        _screen->SetBuyButtonState(Model::RentableItemMixin::IsRented(character));
    }
    _screen->ChangeHasSelectionState(id.HasValue());
    UpdateEquipButtonHighlight();
    UpdateUpgradeButtonHighlight();
}

void HangarChangeCharacterState::HandleSwitchCharacter() {
    const Maybe<Engine::ItemId> characterId = _screen->CharactersDashboard().SelectedCharacterId();
    if (_inputBlock || !characterId) {
        return;
    }
    // Set until EquipProcess has its answer, so a second click cannot send the command twice.
    _inputBlock = true;
    Processes().Register(EquipProcess(*_hangarModel.SelectedCharacterSlot, *characterId));
}

// The slot and the id are taken by value, because the routine outlives the call that starts it.
Routine HangarChangeCharacterState::EquipProcess(Model::SlotNumber slot, Engine::ItemId characterId) {
    const Task<SharedPlayer> equip =
        _playerManager.ExecuteCommand(Model::EquipCharacterCommand::Create(characterId, slot));
    co_yield WaitWithRoutine(equip);
    _inputBlock = false;
    // After a refusal the screen stays open with input free again and the robot still previewed,
    // so the player can retry or choose another.
    if (equip.IsCompletedSuccessfully()) {
        // The model has to learn of the change before ToNextState, which reads it to decide
        // whether the robot's overview has something to show.
        _hangarModel.ChangeSelectedCharacter(slot, characterId);
        ToNextState();
    }
}

// The selected robot's overview shows the slot's robot: once that was destroyed here, it has nothing to show, and the
// drop team's overview is next.
void HangarChangeCharacterState::ToNextState() {
    // The pointed-to type_info objects are compared, not their addresses, since the language does
    // not promise a single address for each type.
    const bool isOverviewOfNone = _nextState != nullptr &&
                                  *_nextState == typeid(HangarOverviewSelectedCharacterState) &&
                                  !_hangarModel.SelectedCharacterId;
    // Without state data the drop team's overview is the default.
    if (_nextState != nullptr && !isOverviewOfNone) {
        Machine().ToState(*_nextState);
    } else {
        Machine().ToState<HangarDropTeamOverviewState>();
    }
}

void HangarChangeCharacterState::HandleBuyCharacter() {
    if (_inputBlock) {
        return;
    }
    const Maybe<Engine::ItemId> id = _screen->CharactersDashboard().SelectedCharacterId();
    const Maybe<Model::Character> character = SelectedCharacter();
    // The id is fetched separately just for this message: it tells a selected robot the player
    // does not have from no selection, which logs an empty id.
    if (!character) {
        Log.Error("Can't find selected character `{0}", id ? id->ToString() : std::string());
        return;
    }
    // Entering this same state again rebuilds the list, so the robot is shown as it stands after
    // the purchase.
    _rentedItemPurchaseController.ShowPurchaseConfirmation(*character,
                                                           [this] { Machine().ToState<HangarChangeCharacterState>(); });
}

// `_removeProcess` marks a destruction under way. RemoveProcess must clear it together with
// `_inputBlock` on each of its ways out, or later requests would be refused.
void HangarChangeCharacterState::HandleRemoveCharacter(const Maybe<Model::Character>& character) {
    if (_inputBlock || _removeProcess || !character) {
        return;
    }
    _inputBlock = true;
    _removeProcess = Processes().Register(RemoveProcess(*character));
}

// The robot is a copy: the handler's reference need not last while the question and the command
// are waited for.
Routine HangarChangeCharacterState::RemoveProcess(Model::Character character) {
    co_yield _destroyConfirmation.Ask();
    if (!_destroyConfirmation.Confirmed()) {
        _removeProcess = nullptr;
        _inputBlock = false;
        co_return;
    }
    co_yield WaitWithRoutine(PlayerManagerExtensions::SafeDestroyCharacter(_playerManager, character));
    _removeProcess = nullptr;
    _inputBlock = false;
    // The next entry lists the slot's robot first: a destroyed one has left it, and the slot may hold another now.
    const Model::Faction faction = _factionViewService.CurrentFaction().Value();
    // Read back from the player state instead of assumed from the command, whose outcome is not
    // tested here. A robot that is still in the slot is thus selected again.
    _hangarModel.SelectedCharacterId = _playerManager.PlayerState()
                                           .DropTeams.GetSlot(faction, _hangarModel.SelectedCharacterSlot->Index())
                                           .TryGetEquipment();
    // With no free robot left there is nothing to choose from, even if the slot is filled, so the
    // screen is not entered again.
    if (HasFreeCharacter(_playerManager.PlayerState(), faction)) {
        Machine().ToState<HangarChangeCharacterState>();
    } else {
        Machine().ToState<HangarDropTeamOverviewState>();
    }
}

void HangarChangeCharacterState::HandleClickBack() {
    // Leaving ends the routines, so going back in the middle of a command would cut off what
    // follows its wait.
    if (!_inputBlock) {
        ToNextState();
    }
}

void HangarChangeCharacterState::HandleReceiveRequestChangeTab(const std::string& tab) {
    // Storage is the tab of this very screen, so a request for it changes nothing.
    if (tab == LobbyMenuTab::ArmoryCharactersId && !_inputBlock) {
        Machine().ToState<HangarCharactersArmoryState>();
    }
}

void HangarChangeCharacterState::UpdateEquipButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<Model::Character> character = SelectedCharacter();
    const Maybe<std::string>& equipFor = _contentHighlight.EquipButtonFor().Value();
    // The hint names a description, not a single item, so each robot of that kind lights the
    // button. Two copies with different item ids both match.
    _screen->SetEquipButtonHighlight(character && equipFor && *equipFor == character->Description().Id.Value());
}

void HangarChangeCharacterState::UpdateUpgradeButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<Model::Character> character = SelectedCharacter();
    const Maybe<std::string>& upgradeFor = _contentHighlight.UpgradeButtonForItem().Value();
    _screen->SetUpgradeButtonHighlight(character && upgradeFor && *upgradeFor == character->Description().Id.Value());
}

void HangarChangeCharacterState::UpdateBackButtonHighlight() {
    if (!_screen) {
        return;
    }
    const Maybe<LobbyMenuTab>& tab = _contentHighlight.MenuTab().Value();
    // The weapons' armory is not among the tabs shown here, so a hint towards it has to lead back
    // first. A hint to the robots' armory leaves the button dark, as that tab is in the menu.
    _screen->NavigationWidget().SetBackButtonHighlight(tab && *tab == LobbyMenuTab::ArmoryWeapons);
}

// A robot previewed and not equipped leaves the slot. The routines end here too, with the destroy question they may
// have asked: left running, they would act on a screen that is gone.
void HangarChangeCharacterState::CustomExit() {
    _hangarService.UpdateSlot(_playerManager.PlayerState(), _factionViewService.CurrentFaction().Value(),
                              *_hangarModel.SelectedCharacterSlot);
    if (_screen) {
        // The member is emptied before Close, so a highlight update arriving during the closing
        // finds no screen and returns.
        std::exchange(_screen, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
    _lobbyMenuService.Hide();
    Processes().UnInit();
    // A handle left over from a cut-off routine would make HandleRemoveCharacter refuse requests
    // after the next entry.
    _removeProcess = nullptr;
    _destroyConfirmation.Close();
}

} // namespace Qel::Lumo::Client
