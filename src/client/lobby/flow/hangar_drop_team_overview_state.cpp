/*
 * Runs the hangar's view of a faction's drop team: slots and robots in the scene, their titles,
 * and the ways on to a robot, a slot purchase, another faction, the menu or a battle. The outer
 * state builds the team, the slot handler and the screen on entry and takes them down on exit.
 * Screen clicks are only noted in its fields; a small inner state machine polls them once a frame
 * and turns them into a transition, a purchase dialog or an automatic equip. Both share the input
 * block, so a running purchase holds back further clicks.
 */
#include "client/lobby/flow/hangar_drop_team_overview_state.h"

#include "base/exceptions.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/go_to_battle_sequence.h"
#include "client/lobby/flow/go_to_match.h"
#include "client/lobby/flow/hangar_change_character_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/non_assigned_slot_utils.h"
#include "client/lobby/flow/view_client_squad_service.h"
#include "client/lobby/hangar/buy_auxiliary_item_dialog.h"
#include "client/lobby/hangar/hangar_screen.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/squad_widget.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/offers_widget.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/matchmaking/squads/i_squad_manager.h"
#include "shared/services/sound_service.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.HangarDropTeamOverviewState");
const Logger SlotPurchaseLog("Qel.Lumo.Client.SceneManagement.HangarDropTeamOverviewState.SlotPurchase");

/// Read-only questions about locks; the unlocker needs a writable player only to unlock.
Model::LumoUnlocker UnlockerOf(const Model::LumoPlayer& player) {
    return Model::LumoUnlocker(const_cast<Model::LumoPlayer&>(player));
}

// Finds the first entry of type T that is still locked; entries of that type already met are
// passed over. On false the result is left untouched, so calls for several types can be chained on
// one variable.
template <class T>
bool TryGetLockedTypedRequirement(const Model::Requirements& requirements, const Model::IUnlocker& unlocker,
                                  Maybe<Model::Requirement>& result) {
    for (const Model::Requirement& requirement : requirements.Entries) {
        if (std::holds_alternative<T>(requirement) && unlocker.IsLocked(requirement)) {
            result = requirement;
            return true;
        }
    }
    return false;
}

void PlayButtonSound(DiContainer& container) {
    // The sound service is optional here: without one the click is silent and the action goes on.
    if (auto* sound = container.TryResolve<ISoundService>()) {
        sound->SendUISoundEvent(UISoundEventTypes::GenericButton);
    }
}

} // namespace

/// Waits for clicks into the scene.
class HangarSlotHandler::OverviewDropTeam final : public BaseState {
public:
    OverviewDropTeam(HangarSlotHandler& handler, ApplicationContainer& app)
        : _hangarSlotHandler(handler), _processAggregator(app.CreateProcessAggregator()) {}

private:
    void CustomEnter() override {
        // A click noted while the purchase dialog was open is dropped, so that it does not pick
        // something in the scene on the first frame back.
        _hangarSlotHandler._state.ClickScreen() = false;
        // Both requests come out of TryHandleInput, which InputProcess below calls, so they are
        // raised and heard within this state. The purchase travels on as the state data of
        // SlotPurchase.
        Subscriptions().ListenEvent(_hangarSlotHandler.OnBuySlotRequest,
                                    [this](const GameEventSimpleArg<HangarSlotPurchase>& purchase) {
                                        Machine().ToState<SlotPurchase>(purchase.Value);
                                    });
        Subscriptions().ListenEvent(_hangarSlotHandler.OnNotAvailableCharactersRequest,
                                    [this](const GameEventSimpleArg<Model::SlotNumber>& slot) {
                                        _hangarSlotHandler._state.OnToHangarArmoryRequest.Dispatch(this, slot);
                                    });
        _processAggregator->Register(InputProcess(this));
    }

    void CustomExit() override { _processAggregator->UnInit(); }

    static Routine InputProcess(OverviewDropTeam* self) {
        while (true) {
            HangarDropTeamOverviewState& state = self->_hangarSlotHandler._state;
            // Taking the click and clearing it in one step means it is handled once. It is cleared
            // even when TryHandleInput then refuses it because input is blocked: such a click is
            // lost, not put off until the block ends.
            const bool click = std::exchange(state.ClickScreen(), false);
            self->_hangarSlotHandler.TryHandleInput(click, std::exchange(state.ClickedTitle(), {}));
            co_yield NextFrame;
        }
    }

    HangarSlotHandler& _hangarSlotHandler;
    // Separate from the outer state's processes, so that leaving for the purchase dialog stops the
    // polling alone.
    std::unique_ptr<IProcessAggregator> _processAggregator;
};

/// The purchase dialog of the first locked slot.
class HangarSlotHandler::SlotPurchase final : public BaseState, public IStateDataReceiver<HangarSlotPurchase> {
public:
    SlotPurchase(HangarSlotHandler& handler, ApplicationContainer& app)
        : _hangarSlotHandler(handler), _processAggregator(app.CreateProcessAggregator()),
          _guiManager(handler._container.Resolve<IGuiManager>()),
          _factionViewService(handler._container.Resolve<FactionViewService>()),
          _hangarService(handler._container.Resolve<IHangarViewService>()),
          _currencyShopViewService(handler._container.Resolve<CurrencyShopViewService>()) {}

    // Has to come before CustomEnter, which fills the dialog with the price held in the data.
    void SetStateData(HangarSlotPurchase data) override { _purchase = data; }

private:
    HangarDropTeamOverviewState& Overview() const { return _hangarSlotHandler._state; }

    void CustomEnter() override {
        _dialog = _guiManager.CreateDialog<GuiControllerBuyAuxiliaryItemDialog>(
            GuiMap::BuyAuxiliaryItemDialog, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::Lobby);
        SyncDialog();
        Subscriptions().ListenEvent(_dialog->OnClickCancel, [this] {
            if (!Overview().BlockInput()) {
                Machine().ToState<OverviewDropTeam>();
            }
        });
        Subscriptions().ListenEvent(_dialog->OnClickGetCurrency,
                                    [this](const GameEventSimpleArg<Engine::Currency>& currency) {
                                        if (!Overview().BlockInput()) {
                                            // Buying currency changes the wallet, on which both
                                            // the lock titles and the dialog depend, so both are
                                            // refreshed. The callback may find the dialog already
                                            // dropped by CustomExit, hence the check.
                                            _currencyShopViewService.Show(currency.Value, false, [this] {
                                                Overview().UpdateSlots();
                                                if (_dialog) {
                                                    SyncDialog();
                                                }
                                            });
                                        }
                                    });
        Subscriptions().ListenEvent(_dialog->OnClickPurchase, [this] {
            if (!Overview().BlockInput()) {
                // Set before the routine starts, so a second press cannot send the command again.
                // Cancel, the currency button and clicks into the scene test the same flag and
                // wait as well.
                Overview().SetBlockInput(true);
                _processAggregator->Register(PurchaseProcess(this));
            }
        });
    }

    // Reads the player's state afresh on each call, so it serves both for the first display and
    // after the wallet has changed.
    void SyncDialog() const {
        const Model::LumoPlayer& player = _hangarSlotHandler._playerManager.PlayerState();
        _dialog->Sync(player.Wallet.CanAfford(_purchase.Price), _purchase.Price.Currency, _purchase.Price.Amount,
                      "hangar_unlocking_character_slot_pop_up_title",
                      "hangar_unlocking_character_slot_pop_up_description");
    }

    static Routine PurchaseProcess(SlotPurchase* self) {
        // Taken once before the wait, so the command, the check of its result and the slot's
        // refresh all concern the same faction, even if the current one changes meanwhile.
        const Model::Faction faction = self->_factionViewService.CurrentFaction().Value();
        auto task = self->_hangarSlotHandler._playerManager.ExecuteCommand(
            Model::UnlockDropTeamSlotCommand{{}, std::string(faction.Name()), self->_purchase.Slot.Index()});
        co_yield WaitWithRoutine(task);
        // Released for both outcomes. After a failure the dialog stays open and the player can try
        // again or cancel.
        self->Overview().SetBlockInput(false);
        const Model::SlotNumber slot = self->_purchase.Slot;
        // The purchase counts only if the slot is no longer locked in the player's state. Then the
        // slot's view is updated before the titles, which are built from the hangar's entities.
        if (PlayerManagerExtensions::TookEffect(
                self->_hangarSlotHandler._playerManager, task, [&](const Model::LumoPlayer& player) {
                    return !player.DropTeams.GetSlot(faction, slot.Index()).IsLocked(UnlockerOf(player));
                })) {
            self->_hangarService.UpdateSlot(self->_hangarSlotHandler._playerManager.PlayerState(), faction,
                                            self->_purchase.Slot);
            self->Overview().UpdateSlots();
            self->Machine().ToState<OverviewDropTeam>();
        } else {
            SlotPurchaseLog.Error("Error unlocking team slot: '{0}'.", MessageOf(task.Error()));
        }
    }

    void CustomExit() override {
        // Stops a purchase routine still waiting for its command, so it cannot go on to change
        // states after this one has been left.
        _processAggregator->UnInit();
        if (_dialog) {
            // The field is emptied before the dialog closes, so whatever runs during the closing
            // already sees that there is no dialog.
            std::exchange(_dialog, nullptr)->Close();
        }
        _currencyShopViewService.Close();
    }

    HangarSlotHandler& _hangarSlotHandler;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    IGuiManager& _guiManager;
    FactionViewService& _factionViewService;
    IHangarViewService& _hangarService;
    CurrencyShopViewService& _currencyShopViewService;
    std::shared_ptr<GuiControllerBuyAuxiliaryItemDialog> _dialog;
    HangarSlotPurchase _purchase;
};

// The inner states read the container and the player manager through the handler, so they are
// created in the body, after those members are set. Entering OverviewDropTeam here starts the
// polling at once; the interactable group must therefore exist already and outlive the handler.
HangarSlotHandler::HangarSlotHandler(DiContainer& container, HangarDropTeamOverviewState& state,
                                     InteractableGroup& interactableGroup)
    : _container(container), _state(state), _interactableGroup(interactableGroup),
      _playerManager(container.Resolve<IPlayerManagerHighLevel>()), _fsm(std::make_unique<Fsm>()) {
    ApplicationContainer& app = container.Resolve<ApplicationContainer>();
    _fsm->RegistryState(std::make_shared<OverviewDropTeam>(*this, app));
    _fsm->RegistryState(std::make_shared<SlotPurchase>(*this, app));
    _fsm->ToState<OverviewDropTeam>();
}

HangarSlotHandler::~HangarSlotHandler() {
    Dispose();
}

// Called by CustomExit and again by the destructor; the second call finds no machine and does
// nothing. Stopping comes before releasing, so that the active inner state can close its dialog
// and processes.
void HangarSlotHandler::Dispose() {
    if (_fsm) {
        _fsm->Stop();
        _fsm = nullptr;
    }
}

// True for the first locked slot in list order only, so that slots are unlocked one after another.
// With indices 0 and 1 open and 2 and 3 locked, index 2 gives true and index 3 false. With no
// locked slot it is false for each.
bool HangarSlotHandler::ShowSlotUnlockCondition(const std::vector<Model::PlayerDropTeamSlot>& slots,
                                                const Model::PlayerDropTeamSlot& slot,
                                                const Model::IUnlocker& unlocker) {
    const auto firstLocked = std::ranges::find_if(
        slots, [&unlocker](const Model::PlayerDropTeamSlot& other) { return other.IsLocked(unlocker); });
    return firstLocked != slots.end() && firstLocked->Index() == slot.Index();
}

// The type decides, not the order of the entries: account level, then faction level, then price. A
// slot that lacks both a level and its price reports the level, and since TryHandleInput sells
// only on a price requirement, it cannot be bought before the level is reached. Empty if none of
// the three types is locked.
Maybe<Model::Requirement> HangarSlotHandler::GetRequirementPriority(const Model::Requirements& requirements,
                                                                    const Model::IUnlocker& unlocker) {
    Maybe<Model::Requirement> result;
    if (TryGetLockedTypedRequirement<Model::AccountLevelRequirement>(requirements, unlocker, result) ||
        TryGetLockedTypedRequirement<Model::FactionLevelRequirement>(requirements, unlocker, result) ||
        TryGetLockedTypedRequirement<Model::PriceRequirement>(requirements, unlocker, result)) {
        return result;
    }
    return {};
}

bool HangarSlotHandler::IsCharacterCanBeUsedForAutoEquip(const Model::Character& character,
                                                         bool isSubscriptionFinished) {
    // A free robot that is owned passes with or without a subscription. A free rented one passes
    // only while the subscription runs, and an equipped one is refused in either case.
    return !character.IsEquipped() && !(Model::RentableItemMixin::IsRented(character) && isSubscriptionFinished);
}

// Empty for an open slot and for a locked one behind the first, which is how later locked slots
// come to have no title and no purchase. The slot must belong to the current faction, since it is
// compared by index with that faction's slots.
Maybe<Model::Requirement> HangarSlotHandler::LockRequirementOf(const Model::PlayerDropTeamSlot& slot) const {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const auto& slots = player.DropTeams.GetSlots(_container.Resolve<FactionViewService>().CurrentFaction().Value());
    const auto unlocker = UnlockerOf(player);
    if (!ShowSlotUnlockCondition(slots, slot, unlocker)) {
        return {};
    }
    Maybe<Model::Requirement> requirement = GetRequirementPriority(slot.Description().Requirements(), unlocker);
    if (!requirement) {
        // The first locked slot must have something to show as its reason. A lock made of other
        // requirement types ends here instead of appearing as a slot without explanation.
        throw LumoException(Format("{0}. Not found requirement", "HangarSlotHandler"));
    }
    return requirement;
}

// Gives a new entity its title according to its tags. A slot shows its lock requirement if it is
// the first locked one, or a mark as available if it is open and empty. A slot that holds a robot
// gets nothing here, because the robot's own entity brings the title.
void HangarSlotHandler::HandleCreateHangarEntity(Model::SlotNumber slot, MetaViewEntity& viewEntity) {
    GuiControllerHangarScreen* screen = _state.HangarScreen();
    if (screen == nullptr) {
        return;
    }
    GuiControllerHangarSlotsTitles& titles = screen->SlotsTitlesController();
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const Model::Faction faction = _container.Resolve<FactionViewService>().CurrentFaction().Value();
    const auto* tags = viewEntity.Object().Find<TagsContainer>();
    if (tags != nullptr && tags->Contains(MetaConstants::ViewTags::Slot)) {
        const Model::PlayerDropTeamSlot& dropTeamSlot = player.DropTeams.GetSlot(faction, slot.Index());
        if (dropTeamSlot.IsLocked(UnlockerOf(player))) {
            if (const Maybe<Model::Requirement> requirement = LockRequirementOf(dropTeamSlot)) {
                titles.AddLockRequirement(*requirement, player.Wallet, viewEntity);
            }
        } else if (!dropTeamSlot.TryGetEquipment()) {
            titles.AddAvailableSlot(viewEntity);
        }
    }
    if (tags != nullptr && tags->Contains(MetaConstants::ViewTags::Character)) {
        IHangarViewService& hangar = _container.Resolve<IHangarViewService>();
        titles.AddCharacter(player.Characters.GetCharacter(viewEntity.Id), hangar.GetViewEntityBySlot(slot),
                            PlayerManagerRentExtensions::HasRent(_playerManager));
    }
}

void HangarSlotHandler::HandleRemoveEntity(Model::SlotNumber slot) {
    if (GuiControllerHangarScreen* screen = _state.HangarScreen()) {
        screen->SlotsTitlesController().RemoveTitle(slot);
    }
}

void HangarSlotHandler::RemoveAllEntities() {
    if (GuiControllerHangarScreen* screen = _state.HangarScreen()) {
        screen->SlotsTitlesController().RemoveAll();
    }
}

// Turns one frame's input into at most one action. A clicked title goes before a click into the
// scene, and in the scene a robot goes before a slot, so clicking a robot opens it instead of
// treating the click as one on its place.
void HangarSlotHandler::TryHandleInput(bool clickInput, Maybe<Model::SlotNumber> clickedTitle) {
    if (_state.BlockInput() || (!clickInput && !clickedTitle)) {
        return;
    }
    if (clickedTitle) {
        OpenCharacter(_container.Resolve<IHangarViewService>().GetViewEntityBySlot(*clickedTitle));
        return;
    }
    Maybe<CastHit> hit;
    MetaViewEntity* entity = nullptr;
    if (_interactableGroup.GetSelectedEntity(MetaConstants::ViewTags::Character, hit, entity)) {
        OpenCharacter(*entity);
        return;
    }
    // The first search can fail and still report the entity it hit. If it reported none, nothing
    // lies under the pointer and the second search is skipped; otherwise the entity may be a slot.
    if (entity == nullptr || !_interactableGroup.GetSelectedEntity(MetaConstants::ViewTags::Slot, hit, entity)) {
        return;
    }
    PlayButtonSound(_container);
    const Model::SlotNumber slot = entity->Object().Get<SlotContainer>().Slot;
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const Model::Faction faction = _container.Resolve<FactionViewService>().CurrentFaction().Value();
    const Model::PlayerDropTeamSlot& dropTeamSlot = player.DropTeams.GetSlot(faction, slot.Index());
    if (dropTeamSlot.IsLocked(UnlockerOf(player))) {
        const Maybe<Model::Requirement> requirement = LockRequirementOf(dropTeamSlot);
        // A slot locked by a level, or one behind the first locked slot, plays the sound but leads
        // nowhere; only a missing price opens the purchase.
        if (requirement && std::holds_alternative<Model::PriceRequirement>(*requirement)) {
            OnBuySlotRequest.Dispatch(this,
                                      HangarSlotPurchase{slot, std::get<Model::PriceRequirement>(*requirement).Value});
        }
    } else if (!dropTeamSlot.TryGetEquipment()) {
        if (NonAssignedSlotUtils::HasAvailableForEquipCharacters(_playerManager, faction, true)) {
            // Registered with the outer state, not with the inner state that polls input, so the
            // equip does not depend on the inner machine staying where it is.
            _state.StateProcesses().Register(AutoEquipCharacterAndGoToSelection(slot));
        } else {
            OnNotAvailableCharactersRequest.Dispatch(this, slot);
        }
    }
}

void HangarSlotHandler::OpenCharacter(MetaViewEntity& character) {
    const Model::SlotNumber slot = character.Object().Get<SlotContainer>().Slot;
    // The choice is stored before the transition, so the model already names the slot and the
    // robot when the next state is entered.
    _container.Resolve<HangarModel>().ChangeSelectedCharacter(slot, character.Object().Get<ItemIdContainer>().Id);
    PlayButtonSound(_container);
    _state.HangarMachine().ToState<HangarOverviewSelectedCharacterState>();
}

// Puts the first usable robot, in the order the player's robots are listed, into the empty slot
// and opens the choice of robots there. With an equipped robot first, a rented one second and an
// owned free one third, and no subscription, the third is taken.
Routine HangarSlotHandler::AutoEquipCharacterAndGoToSelection(Model::SlotNumber slotNumber) {
    const bool isSubscriptionFinished = !PlayerManagerExtensions::HasActiveSubscription(_playerManager);
    const Model::Faction faction = _container.Resolve<FactionViewService>().CurrentFaction().Value();
    // Only the id is carried over the wait, since the command may change the player's state that
    // the loop's references point into.
    Maybe<Engine::ItemId> chosen;
    for (const Model::Character& character : _playerManager.PlayerState().Characters.GetCharactersOf(faction)) {
        if (IsCharacterCanBeUsedForAutoEquip(character, isSubscriptionFinished)) {
            chosen = character.Id();
            break;
        }
    }
    if (chosen) {
        co_yield WaitWithRoutine(
            _playerManager.ExecuteCommand(Model::EquipCharacterCommand::Create(*chosen, slotNumber)));
    }
    HangarModel& model = _container.Resolve<HangarModel>();
    // Reached without a choice too: the selected id is then empty and the screen opens on the
    // empty slot.
    model.SelectedCharacterSlot = slotNumber;
    model.SelectedCharacterId = chosen;
    // Follows the command, so that the view is built from the player's state after the equip.
    _container.Resolve<IHangarViewService>().UpdateSlot(_playerManager.PlayerState(), faction, slotNumber);
    _state.HangarMachine().ToState<HangarChangeCharacterState>(&typeid(HangarDropTeamOverviewState));
}

// The squad service is resolved as optional and may be null, so each use of it below is guarded;
// the other services are required.
HangarDropTeamOverviewState::HangarDropTeamOverviewState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _hangarModel(lobby.Resolve<HangarModel>()),
      _factionService(lobby.Resolve<FactionViewService>()), _goToMatchController(lobby.Resolve<IGoToMatchController>()),
      _guiManager(lobby.Resolve<IGuiManager>()), _hangarService(lobby.Resolve<IHangarViewService>()),
      _highlightController(lobby.Resolve<IContentHighlightController>()),
      _lobbyCameraManager(lobby.Resolve<IMetaCameraManager>()),
      _playerStateManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _sceneReferencesManager(lobby.Resolve<ISceneReferencesManager>()),
      _viewClientSquadService(lobby.TryResolve<IViewClientSquadService>()),
      _goToBattleSequenceExecutor(lobby.Resolve<GoToBattleSequenceExecutor>()),
      _lobbyMenuStates(lobby.Resolve<ILobbyMenuStates>()), _lobbyPlayerPanel(lobby.Resolve<ILobbyPlayerPanel>()) {}

void HangarDropTeamOverviewState::CustomEnter() {
    // A purchase cut off by leaving the hangar does not reach the line that lifts the block, so it
    // is lifted on each entry.
    _blockInput = false;
    _lobbyPlayerPanel.Show();
    Lobby().Resolve<OffersWidgetService>().Show();
    _hangarService.CreateDropTeam(_playerStateManager.PlayerState(), _factionService.CurrentFaction().Value());
    _charactersInteractableGroup =
        std::make_unique<InteractableGroup>(App().World(), _lobbyCameraManager, GameLayers::Character);
    // Needs the group it picks entities with, and has to stand before CreateHangarScreen: the
    // listeners set there call the handler without a check, and UpdateSlots does nothing without
    // one.
    _slotHandler = std::make_unique<HangarSlotHandler>(Lobby(), *this, *_charactersInteractableGroup);
    if (HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference();
        references != nullptr && references->virtualCamera) {
        _lobbyCameraManager.Camera().ActivateVirtualCamCamera(*references->virtualCamera, false);
    }
    CreateHangarScreen();

    _subscribeAggregator.ListenEvent(_highlightController.DropTeamSlot(), [this] { UpdateSlotHighlights(); });
    _subscribeAggregator.ListenEvent(_highlightController.DropTeamEmptySlot(), [this] { UpdateSlotHighlights(); });
    _subscribeAggregator.ListenEvent(_highlightController.SelectedFaction(),
                                     [this](const GenericEventArg<Maybe<Model::Faction>>& faction) {
                                         if (_hangarScreen) {
                                             _hangarScreen->HighlightFaction(faction.Value);
                                         }
                                     });
    ShowLobbyMenu();
    App().Resolve<MetaTutorialEventsAggregator>().NotifyHangarScreenOpen();
    _subscribeAggregator.ListenEvent(_highlightController.GoToBattleAttention(),
                                     [this] { UpdateBattleButtonAttention(); });
    // The battle button's attention can be tied to one faction, so a change of faction can switch
    // it as much as a change of the attention itself.
    _subscribeAggregator.ListenEvent(_factionService.CurrentFaction(), [this] { UpdateBattleButtonAttention(); });
    _subscribeAggregator.ListenEvent(
        _highlightController.SquadsAttention(),
        [this](const GenericEventArg<bool>& highlighted) {
            _hangarScreen->SquadWidget().SetHighlight(highlighted.Value);
        },
        true);
    if (_viewClientSquadService != nullptr) {
        _subscribeAggregator.ListenEvent(
            _viewClientSquadService->OnChangeActiveInvitePlayerDialog,
            [this](const GameEventSimpleArg<bool>& open) { _charactersInteractableGroup->ChangeActive(!open.Value); });
    }
}

void HangarDropTeamOverviewState::CreateHangarScreen() {
    _hangarScreen = _guiManager.CreateDialog<GuiControllerHangarScreen>(
        GuiMap::HangarScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi);
    _hangarScreen->UpdateBattleButtonState(BattleButtonState::SingleGoToBattle);
    if (_viewClientSquadService != nullptr) {
        _viewClientSquadService->ConstructSquadGuiWidgets(Processes(), _subscribeAggregator,
                                                          _hangarScreen->SquadWidget());
        _viewClientSquadService->SquadGuiWidgets();
    }
    _subscribeAggregator.ListenEvent(_hangarScreen->OnClickBattle, [this] { HandleClickBattle(); });
    _hangarScreen->SelectFaction(_factionService.CurrentFaction().Value());
    // Offered when the subscription has ended and rented items still sit in the drop teams. It is
    // worked out once per entry; RemoveRentedContentProcess enters the state again to bring it up
    // to date.
    _hangarScreen->SetHasRemoveAllRentedContentButton(
        !PlayerManagerExtensions::HasActiveSubscription(_playerStateManager) &&
        PlayerManagerRentExtensions::HasRentedItemsInDropTeams(_playerStateManager));
    // The handlers for clicks on the scene and on titles only note what was clicked. The inner
    // state collects it in its frame routine, where the input block and the order of precedence
    // are applied.
    _subscribeAggregator.ListenEvent(_hangarScreen->OnClickScreen, [this] { _clickScreen = true; });
    _subscribeAggregator.ListenEvent(
        _hangarScreen->SlotsTitlesController().OnClickCharacter,
        [this](const GameEventSimpleArg<Model::SlotNumber>& slot) { _clickedTitle = slot.Value; });
    _subscribeAggregator.ListenEvent(_hangarScreen->OnRemoveAllRentedContentClicked,
                                     [this] { HandleRemoveRentedContent(); });
    _subscribeAggregator.ListenEvent(
        _hangarScreen->OnChangeFaction,
        [this](const GameEventSimpleArg<Model::Faction>& faction) { HandleChangeFaction(faction.Value); });
    _subscribeAggregator.ListenEvent(_hangarService.OnCreateEntity(), [this](const HangarEntityEventArgs& entity) {
        _slotHandler->HandleCreateHangarEntity(entity.Slot, *entity.Entity);
    });
    _subscribeAggregator.ListenEvent(_hangarService.OnRemoveEntity(), [this](const HangarEntityEventArgs& entity) {
        _slotHandler->HandleRemoveEntity(entity.Slot);
    });
    // The team was created in CustomEnter before the listeners above existed, so entities already
    // there are given their titles in this pass; later ones arrive through the events.
    UpdateSlots();
    UpdatePremiumContent();
    UpdateBattleButtonAttention();
    UpdateSlotHighlights();
    // The listener for the highlighted faction is attached after this method returns, so the value
    // in force now is applied by hand.
    _hangarScreen->HighlightFaction(_highlightController.SelectedFaction().Value());
}

void HangarDropTeamOverviewState::ShowLobbyMenu() {
    _lobbyMenuStates.Show();
    // A way out whose state is not in this build of the lobby stays disabled rather than leading nowhere.
    const LobbyFsm& machine = static_cast<const LobbyFsm&>(Lobby().Resolve<Client::Fsm>());
    _lobbyMenuStates.SetTabAvailable(LobbyMenuTab::MainScreen, machine.Has(LobbyStateId::MainScreenState));
    _lobbyMenuStates.SetTabAvailable(LobbyMenuTab::Armory, machine.Has(LobbyStateId::ArmoryHubScreenState));
    _lobbyMenuStates.SetTabAvailable(LobbyMenuTab::ShopsHub, machine.Has(LobbyStateId::ShopHubScreenState));
    _lobbyMenuStates.Select(LobbyMenuTab::Hangar);
    _subscribeAggregator.ListenEvent(
        _lobbyMenuStates.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& id) { HandleReceiveChangeStateRequest(id.Value); });
}

// Maps a menu tab to a request for the lobby. The store's id is accepted and left without effect
// here; an id that is none of the known ones throws, so a new tab needs its own branch.
void HangarDropTeamOverviewState::HandleReceiveChangeStateRequest(const std::string& id) {
    if (id == LobbyMenuTab::MainScreenId) {
        OnToStateRequest.Dispatch(this, LobbyStateId::MainScreenState);
    } else if (id == LobbyMenuTab::ArmoryId) {
        OnToStateRequest.Dispatch(this, LobbyStateId::ArmoryHubScreenState);
    } else if (id == LobbyMenuTab::ShopsHubId) {
        OnToStateRequest.Dispatch(this, LobbyStateId::ShopHubScreenState);
    } else if (id != LobbyMenuTab::StoreId) {
        throw ArgumentOutOfRangeException(
            Format("{0}.{1} not implemented: {2}", StateName(), "HandleReceiveChangeStateRequest", id));
    }
}

// Rebuilds the titles from the entities now in the hangar. All are removed first, because a slot's
// title may change its kind, for instance from locked to available after a purchase. Does nothing
// once CustomExit has released the handler.
void HangarDropTeamOverviewState::UpdateSlots() {
    if (!_slotHandler) {
        return;
    }
    _slotHandler->RemoveAllEntities();
    for (const auto& [slot, entity] : _hangarService.Entities()) {
        _slotHandler->HandleCreateHangarEntity(slot, *entity);
    }
}

void HangarDropTeamOverviewState::UpdatePremiumContent() {
    const bool hasPremium = PlayerManagerExtensions::HasActiveSubscription(_playerStateManager);
    // Covers each faction, not just the one on view. A faction with two rented items in its team
    // is passed as having some, with the count 2; one without any is passed with false and 0.
    for (const Model::Faction faction : Model::Faction::All) {
        const int count = PlayerManagerRentExtensions::GetRentedItemsCountInDropTeams(
            _playerStateManager, [faction](Model::Faction other) { return other == faction; });
        _hangarScreen->UpdatePremiumContentInfo(faction, count > 0, hasPremium, count);
    }
}

void HangarDropTeamOverviewState::UpdateBattleButtonAttention() {
    if (!_hangarScreen) {
        return;
    }
    // An empty faction means the attention holds for whichever is current. If the attention names
    // one faction and another is current, the button stays plain until the player switches.
    const Maybe<Model::Faction>& selected = _highlightController.GoToBattleAttentionSelectedFaction().Value();
    _hangarScreen->SetReadyButtonAttention(_highlightController.GoToBattleAttention().Value() &&
                                           (!selected || *selected == _factionService.CurrentFaction().Value()));
}

void HangarDropTeamOverviewState::UpdateSlotHighlights() {
    if (!_hangarScreen) {
        return;
    }
    GuiControllerHangarSlotsTitles& titles = _hangarScreen->SlotsTitlesController();
    const Model::LumoPlayer& player = _playerStateManager.PlayerState();
    const Model::Faction faction = _factionService.CurrentFaction().Value();
    const auto& emptySlot = _highlightController.DropTeamEmptySlot().Value();
    const Maybe<std::string>& highlightedRobot = _highlightController.DropTeamSlot().Value();
    // Only the first slot with the wanted robot is lit. If the same kind of robot stands at
    // indices 0 and 2, index 0 gets true and index 2 false; the false is passed on too, which
    // clears an earlier highlight.
    bool robotHighlighted = false;
    for (const Model::PlayerDropTeamSlot& slot : player.DropTeams.GetSlots(faction)) {
        const Model::SlotNumber number = Model::SlotNumber::FromIndex(slot.Index());
        // Both the faction and the slot's number have to match, and the comparison uses the number
        // and not the list index.
        titles.SetHighlightForSlot(number,
                                   emptySlot && emptySlot->first == faction && emptySlot->second == number.Number());
        if (const Maybe<Engine::ItemId> character = slot.TryGetEquipment()) {
            const bool highlighted =
                !robotHighlighted && highlightedRobot &&
                *highlightedRobot == player.Characters.GetCharacter(*character).Description().Id.Value();
            robotHighlighted = robotHighlighted || highlighted;
            titles.SetHighlightForCharacter(number, highlighted);
        }
    }
}

// A locked faction changes nothing in the hangar: the player gets the information pop-up and the
// method ends. Otherwise the service is set first, since the updates that follow, the highlights
// among them, read the current faction from it.
void HangarDropTeamOverviewState::HandleChangeFaction(Model::Faction faction) {
    if (PlayerManagerFactionExtensions::IsFactionLocked(_playerStateManager, faction)) {
        // One pop-up serves repeated clicks: it is created and subscribed once, then filled again
        // for whichever locked faction was clicked last.
        if (!_lockedFactionInfoPopUp) {
            _lockedFactionInfoPopUp = GuiManagerCompanion::CreateScreen<GuiControllerLockedFactionInfoPopUp>(
                _guiManager, GuiMap::LockedFactionInfoPopUp);
            _lockedFactionInfoPopUpSubscriptions.ListenEvent(_lockedFactionInfoPopUp->OnCloseClicked,
                                                             [this] { CloseLockedFactionInfoPopUp(); });
        }
        _lockedFactionInfoPopUp->Init(faction,
                                      PlayerManagerFactionExtensions::GetNextFactionUnlockLevel(_playerStateManager));
        return;
    }
    _factionService.Set(faction);
    _hangarScreen->SelectFaction(faction);
    OnChangeFactionRequest.Dispatch(this, faction);
    if (HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference();
        references != nullptr && references->virtualCamera) {
        _lobbyCameraManager.Camera().ActivateVirtualCamCamera(*references->virtualCamera, true);
    }
    UpdateSlotHighlights();
}

void HangarDropTeamOverviewState::CloseLockedFactionInfoPopUp() {
    // Also run on exit, with or without a pop-up open; the field is emptied before the pop-up
    // closes.
    _lockedFactionInfoPopUpSubscriptions.Unsubscribe();
    if (_lockedFactionInfoPopUp) {
        std::exchange(_lockedFactionInfoPopUp, nullptr)->Close();
    }
}

void HangarDropTeamOverviewState::HandleRemoveRentedContent() {
    // The handle marks a removal in progress, so repeated clicks do not start a second one.
    if (!_removeContentProcess) {
        _removeContentProcess = Processes().Register(RemoveRentedContentProcess());
    }
}

Routine HangarDropTeamOverviewState::RemoveRentedContentProcess() {
    co_yield WaitWithRoutine(
        PlayerManagerExtensions::RemoveAllRentedItemsWithThrobber(_playerStateManager, _guiManager));
    const Model::Faction faction = _factionService.CurrentFaction().Value();
    // The items are gone from the player's state by now, but the views still show them. Only the
    // current faction's slots are refreshed, as that is the team built in the hangar.
    for (const Model::PlayerDropTeamSlot& slot : _playerStateManager.PlayerState().DropTeams.GetSlots(faction)) {
        _hangarService.UpdateSlot(_playerStateManager.PlayerState(), faction,
                                  Model::SlotNumber::FromIndex(slot.Index()));
    }
    // Cleared before the state is entered anew. The new entry reads the remove button and the
    // premium counts from the changed player.
    _removeContentProcess = nullptr;
    Machine().ToState<HangarDropTeamOverviewState>();
}

void HangarDropTeamOverviewState::HandleClickBattle() {
    // The sequence runs first and decides when to call back; only then does GoToBattle start the
    // actual process.
    Processes().Register(_goToBattleSequenceExecutor.StartProcess([this] { GoToBattle(); }));
}

void HangarDropTeamOverviewState::GoToBattle() {
    // As long as the handle is set, a further call is ignored, so the ready flag is not toggled
    // twice and matchmaking is not started twice.
    if (!_toBattleProcess) {
        _toBattleProcess = Processes().Register(ToBattleProcess());
    }
}

// Carries out what the battle button means in its present state, with the screen's input blocked.
// The squad branches come back to the end, which frees the handle and the input; the single battle
// returns early and leaves both set until CustomExit.
Routine HangarDropTeamOverviewState::ToBattleProcess() {
    _hangarScreen->InputBlocker().Value.Set(true);
    App().Resolve<MetaTutorialEventsAggregator>().NotifyGoToBattle();
    // The guide's tree hears the event on its next tick, and ends its step there: the lobby may not be gone by then.
    co_yield NextFrame;
    ISquadManager& squads = App().Resolve<ISquadManager>();
    switch (_hangarScreen->CurrentBattleButtonState()) {
    case BattleButtonState::SingleGoToBattle:
        // The lobby leaves for matchmaking: the blocker stays until the screen goes.
        _goToMatchController.StartBattle(_factionService.CurrentFaction().Value());
        co_return;
    case BattleButtonState::SquadMemberIAmNotReady:
    case BattleButtonState::SquadMemberIAmReady: {
        // The click asks for the opposite of what the button shows: from not ready, the value is
        // true, the button turns to ready and true is sent. The button changes before the squad's
        // answer is awaited.
        const bool ready = _hangarScreen->CurrentBattleButtonState() == BattleButtonState::SquadMemberIAmNotReady;
        _hangarScreen->UpdateBattleButtonState(ready ? BattleButtonState::SquadMemberIAmReady
                                                     : BattleButtonState::SquadMemberIAmNotReady);
        co_yield WaitWithRoutine(squads.SetIsReadyToBattle(ready));
        if (_viewClientSquadService != nullptr) {
            _viewClientSquadService->UpdateWidgets();
        }
        break;
    }
    case BattleButtonState::SquadLeaderWaitingOthers:
        Log.Error("Invalid state occured. Can't start matchmaking because some members isn't ready, but button "
                  "available. Do nothing.");
        break;
    case BattleButtonState::SquadLeaderStartMatchMaking:
        co_yield WaitWithRoutine(squads.StartMatchMaking());
        break;
    default:
        throw ArgumentOutOfRangeException("BattleButtonState");
    }
    _toBattleProcess = nullptr;
    // The routine may have waited on the squad in between, so the screen is checked before its
    // blocker is lifted.
    if (_hangarScreen) {
        _hangarScreen->InputBlocker().Value.Set(false);
    }
}

// Undoes the entry in an order that follows who uses whom: the squad widgets are released before
// the screen that holds them, and the slot handler goes before both the screen and the
// interactable group it refers to.
void HangarDropTeamOverviewState::CustomExit() {
    if (_viewClientSquadService != nullptr) {
        _viewClientSquadService->ReleaseSquadGuiWidgets();
    }
    _lobbyPlayerPanel.Hide();
    Lobby().Resolve<OffersWidgetService>().Close();
    if (_slotHandler) {
        _slotHandler->Dispose();
        _slotHandler = nullptr;
    }
    if (_hangarScreen) {
        std::exchange(_hangarScreen, nullptr)->Close();
    }
    Processes().UnInit();
    _subscribeAggregator.Unsubscribe();
    _lobbyMenuStates.Dispose();
    CloseLockedFactionInfoPopUp();
    _charactersInteractableGroup = nullptr;
    _removeContentProcess = nullptr;
    // After a single battle has been started this handle is still set. Left so, it would make
    // GoToBattle ignore the button on the next visit to the hangar.
    _toBattleProcess = nullptr;
}

} // namespace Qel::Lumo::Client
