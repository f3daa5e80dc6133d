/*
 * Runs the hangar's shop shelf, where the player previews, buys or rents a robot or a weapon for
 * the selected slot. A shared template owns the screen, the confirmation pop-up and the purchase
 * and rent routines, while two concrete states supply the shelf's contents, the commands and the
 * next state. Selecting an item drives price, buttons, lock status and the preview in the hangar.
 * Buying goes from the pop-up to a routine that sends the command, checks that the slot really
 * changed and then leaves the state. The selection in ModelHangar has to be set before entry.
 */
#include "client/lobby/flow/hangar_armory_state.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_change_character_state.h"
#include "client/lobby/flow/hangar_change_weapon_state.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/hangar_slot_camera.h"
#include "client/lobby/flow/non_assigned_slot_utils.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/purchase_confirmation_pop_up.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "client/screens/ability_descriptions_widget.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("HangarArmoryState");

} // namespace

// The services are references resolved once from the lobby's container, so that container has to
// outlive the state. The asset aggregator is different: it comes from the application's container
// and is held by shared ownership.
template <class TShelfItem>
HangarArmoryState<TShelfItem>::HangarArmoryState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), CameraManager(lobby.Resolve<IMetaCameraManager>()),
      SceneReferencesManager(lobby.Resolve<ISceneReferencesManager>()),
      FactionService(lobby.Resolve<FactionViewService>()), HangarViewService(lobby.Resolve<IHangarViewService>()),
      ModelHangar(lobby.Resolve<HangarModel>()), PlayerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      ResourceAggregator(app.Di().ResolveShared<IResourcesAggregator>()),
      HighlightController(lobby.Resolve<IContentHighlightController>()),
      _lobbyMenuService(lobby.Resolve<ILobbyMenuStates>()), _guiManager(lobby.Resolve<IGuiManager>()),
      _currencyShopViewService(lobby.Resolve<CurrencyShopViewService>()),
      _subscriptionsViewService(lobby.Resolve<SubscriptionsShopViewService>()) {}

// The armory works with a single price per item, the first entry of Prices, and any further
// entries are ignored. An item without prices throws, because the shelf could neither show nor
// check it.
template <class TShelfItem>
const Model::Price& HangarArmoryState<TShelfItem>::PriceOf(const TShelfItem& item) {
    if (item.Prices.empty()) {
        throw InvalidOperationException(item.Id.Value() + " is in the hangar's armory without a price");
    }
    return item.Prices.begin()->second;
}

// Common part of entering, called by the derived states after they have filled their shelf lists
// and loaded their class icons. CreateScreen calls FillScreen, which already reads both, so a
// derived state that prepared them later would show an empty or unfinished shelf.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::CustomEnter() {
    // Later steps dereference the slot without checking it, so entry stops here when none was
    // chosen.
    if (!ModelHangar.SelectedCharacterSlot) {
        throw LumoException(Format("{0}. Must be setup slot number", this->StateName()));
    }
    // A selected robot is enough for the storage tab. With none selected, the tab depends on the
    // player having a robot of the current faction that can be equipped, and that query is skipped
    // when the first test already holds.
    const bool showStoreTab =
        ModelHangar.SelectedCharacterId || NonAssignedSlotUtils::HasAvailableForEquipCharacters(
                                               PlayerManager, FactionService.CurrentFaction().Value(), true);
    _lobbyMenuService.Show(MenuTabs(showStoreTab), false);
    _lobbyMenuService.Select(LobbyMenuTab::Armory);
    Subscriber.ListenEvent(
        _lobbyMenuService.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& tab) { HandleReceiveRequestChangeTab(tab.Value); });
    // Has to be loaded before CreateScreen: filling the shelf selects the first item, and
    // SyncPrice then reads the currency description from here.
    CurrencySettings = ResourceAggregator->template GetAsset<CurrencyIconsSettings>(
        CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby);
    CreateScreen();
    _screenController->SetHasFactionTabs(false);
    Subscriber.ListenEvent(_screenController->OnPurchaseClicked, [this] { OnPurchaseClicked(); });
    Subscriber.ListenEvent(_screenController->OnRentClicked, [this] { OnRentClicked(); });
    _screenController->NavigationWidget().SetScreenName(LobbyMenuTab::Armory.LocalizationKey);
}

// Storage, when shown, stands before the armory: true gives Storage and Armory, false gives Armory
// alone.
template <class TShelfItem>
std::vector<LobbyMenuTab> HangarArmoryState<TShelfItem>::MenuTabs(bool showStoreTab) const {
    std::vector<LobbyMenuTab> tabs;
    if (showStoreTab) {
        tabs.push_back(LobbyMenuTab::Storage);
    }
    tabs.push_back(LobbyMenuTab::Armory);
    return tabs;
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::CreateScreen() {
    _screenController = _guiManager.CreateDialog<GuiControllerArmoryShop>(
        GuiMap::HangarArmoryShop, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::Lobby);
    _screenController->SetActive(true);
    // Runs after _screenController is assigned, since selecting the first item reaches SyncPrice
    // and SyncPurchaseButtons, which use the member and not the argument.
    FillScreen(*_screenController);
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::SyncPrice(const Model::Price& price) {
    _screenController->SetPrice(price.Amount, CurrencySettings.Value().GetDescription(price.Currency));
}

// Refreshes what depends on the player's state: affordability, rent and owned count. It is run for
// each selection and again after a shop visit or a refused command. `ownedItems` picks the
// player's collection to look in, robots or weapons, so that both states can share this code.
template <class TShelfItem>
template <class TOwnedItems>
void HangarArmoryState<TShelfItem>::SyncPurchaseButtons(const TShelfItem& item, TOwnedItems ownedItems) {
    const Model::Price& price = PriceOf(item);
    _screenController->SetIsEnoughCurrency(PlayerManager.PlayerState().Wallet.CanAfford(price),
                                           LocalizationExtensions::GetNotEnoughCurrencyText(
                                               this->App().template Resolve<ILocalizationManager>(), price.Currency));
    // Rent is looked up through the collection chosen by the caller, while the owned count below
    // is taken from the whole player state by blueprint id.
    const ArmoryRent rent = FindArmoryRent(PlayerManager, ownedItems, item.Id.Value());
    _screenController->InitRent(rent.isAvailable, rent.rented, rent.limit);
    _screenController->SetOwnedCount(CountBoughtArmoryItems(PlayerManager.PlayerState(), item.Id.Value()));
}

template <class TShelfItem>
std::pair<bool, std::string>
HangarArmoryState<TShelfItem>::GetLockedStatus(const Model::Requirements& requirements) const {
    return GetArmoryLockedStatus(requirements, PlayerManager.PlayerState().AccountProgression,
                                 this->App().template Resolve<ILocalizationManager>());
}

// Opens the confirmation only; the command is sent after the player confirms. Clicks are ignored
// while a purchase is still running.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::OnPurchaseClicked() {
    if (!_purchaseProcess) {
        CreatePurchaseConfirmationScreen();
    }
}

// Builds the pop-up from the currently selected item, so an item must be selected. Its events go
// to _popUpSubscriptions, apart from the screen's Subscriber, so that closing the pop-up drops
// them without silencing the shop behind it.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::CreatePurchaseConfirmationScreen() {
    // An earlier pop-up and its subscriptions go first, so two confirmations never stand open with
    // both bound to the same handlers.
    ClosePurchaseConfirmationScreen();
    const ArmoryItemInfo info = GetCurrentItemInfo();
    _purchaseConfirmation = _guiManager.CreateDialog<GuiControllerPurchaseConfirmationPopUp>(
        GuiMap::ItemPurchaseConfirmationPopUp, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    _purchaseConfirmation->SetItem(info.Id, info.Price, info.Name, info.Icon,
                                   CurrencySettings.Value().GetDescription(info.Price.Currency));
    _purchaseConfirmation->SetBuyButtonKey("common_purchase");
    _purchaseConfirmation->SetOwnedCount(CountBoughtArmoryItems(PlayerManager.PlayerState(), info.Id));
    UpdatePurchaseConfirmationIsEnoughCurrency();
    _popUpSubscriptions.ListenEvent(_purchaseConfirmation->OnCancelClicked, [this] { OnCancelPurchase(); });
    _popUpSubscriptions.ListenEvent(_purchaseConfirmation->OnPurchaseClicked, [this] { OnConfirmPurchase(); });
    _popUpSubscriptions.ListenEvent(
        _purchaseConfirmation->OnGetCurrencyClicked,
        [this](const GameEventSimpleArg<Engine::Currency>& currency) { OnGetCurrencyClicked(currency.Value); });
    _screenController->SetHighlightForBuyButton(false);
    // Set after the close above, which resets this flag to false.
    _screenController->HasOtherDialogs(true);
}

// Compares the wallet with the selected item's price again, so a pop-up left open during a visit
// to the currency shop shows the new balance.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::UpdatePurchaseConfirmationIsEnoughCurrency() {
    // UpdatePurchaseInfoInternal also arrives here from the subscription shop's callback, when no
    // confirmation need be open.
    if (!_purchaseConfirmation) {
        return;
    }
    const Model::Price price = GetCurrentItemInfo().Price;
    _purchaseConfirmation->SetIsEnoughCurrency(PlayerManager.PlayerState().Wallet.CanAfford(price));
    _purchaseConfirmation->SetNotEnoughCurrencyText(LocalizationExtensions::GetNotEnoughCurrencyText(
        this->App().template Resolve<ILocalizationManager>(), price.Currency));
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::OnCancelPurchase() {
    ClosePurchaseConfirmationScreen();
}

// Can be called with no pop-up or no screen: each part is checked by itself. The purchase routine,
// the cancel button, CustomExit and the creation of a new pop-up all rely on that.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::ClosePurchaseConfirmationScreen() {
    _popUpSubscriptions.Unsubscribe();
    if (_purchaseConfirmation) {
        // The member is emptied before Close runs, so anything Close sets off already sees that
        // there is no pop-up.
        std::exchange(_purchaseConfirmation, nullptr)->Close();
    }
    // Null during CustomExit, where CloseDialog has run just before.
    if (_screenController) {
        _screenController->HasOtherDialogs(false);
    }
}

// The confirmation stays open under the currency shop, and the callback brings both the pop-up and
// the shop's buttons up to date.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::OnGetCurrencyClicked(const Engine::Currency& currency) {
    _currencyShopViewService.Show(currency, false, [this] { UpdatePurchaseInfoInternal(); });
}

// Shared callback of the currency and subscription shops. Either may report after the screen is
// gone, hence the check before the buttons are touched.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::UpdatePurchaseInfoInternal() {
    UpdatePurchaseConfirmationIsEnoughCurrency();
    if (_screenController) {
        UpdatePurchaseButtons();
    }
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::OnConfirmPurchase() {
    // A second confirmation during a running purchase would send the command twice, so it is
    // logged and dropped.
    if (_purchaseProcess) {
        Log.Error("Can't start purchase process. Process already exists. Aborting");
        return;
    }
    _purchaseProcess = this->Processes().Register(PurchaseProcess());
}

// Carries a confirmed purchase through: close the pop-up, send the command, wait for it, verify
// the slot, then complete, celebrate and leave. _purchaseProcess stays set during the waiting and
// blocks further purchases until it is cleared, either here or in RecoverFromRefusal.
template <class TShelfItem>
Routine HangarArmoryState<TShelfItem>::PurchaseProcess() {
    ClosePurchaseConfirmationScreen();
    // Closing the pop-up has just set this flag to false; it is raised again so that the shop
    // counts as covered until the purchase ends.
    _screenController->HasOtherDialogs(true);
    // Has to be read before the command is sent, because afterwards the state may already hold the
    // new item and there would be nothing to compare with.
    const Maybe<Engine::ItemId> before = ItemInSlot(PlayerManager.PlayerState());
    const Task<SharedPlayer> purchase = SendPurchaseCommand();
    co_yield WaitWithRoutine(purchase);
    if (!FilledTheSlot(purchase, before)) {
        RecoverFromRefusal();
        co_return;
    }
    PurchaseCommandComplete();
    co_yield _screenController->PlayAnimationPurchase();
    // One frame passes per round: with a count of 2 the routine yields at frame 0 and frame 1 and
    // goes on at the next resumption.
    for (int frame = 0; frame < VirtualCamWaitingFrames; ++frame) {
        co_yield NextFrame;
    }
    // Cleared before PurchaseFinish, which asks the machine for another state, so the handle is
    // not left to whatever that transition does.
    _purchaseProcess = nullptr;
    PurchaseFinish();
    // The transition may already have run CustomExit, which empties the screen pointer.
    if (_screenController) {
        _screenController->HasOtherDialogs(false);
    }
}

// The facade has told the player what went wrong. What was refused is not in the slot, so the completion, the
// celebration and the way out are skipped; the purchase can be tried again.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::RecoverFromRefusal() {
    _purchaseProcess = nullptr;
    // The routine may outlast its screen. If it is still there, the buttons are computed again
    // from the present player state.
    if (_screenController) {
        _screenController->HasOtherDialogs(false);
        UpdatePurchaseButtons();
    }
}

// Decides by the slot's content. With item 7 there before, finding 7 again or an empty slot counts
// as no effect, while item 9 counts as success; a slot that was empty succeeds with any item.
// `before` must come from ItemInSlot for the same slot.
template <class TShelfItem>
bool HangarArmoryState<TShelfItem>::FilledTheSlot(const Task<SharedPlayer>& command,
                                                  const Maybe<Engine::ItemId>& before) const {
    return PlayerManagerExtensions::TookEffect(PlayerManager, command, [&](const Model::LumoPlayer& player) {
        const Maybe<Engine::ItemId> after = ItemInSlot(player);
        return after && after != before;
    });
}

// There is no confirmation for rent: the click starts the routine directly, unless one is already
// held.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::OnRentClicked() {
    if (!_rentProcess) {
        _rentProcess = this->Processes().Register(RentProcess());
    }
}

// Rents the selected item, or opens the subscription shop when the player has no rent. The command
// path mirrors the purchase, with the slot read first and compared after the wait, but without
// pop-up and purchase animation.
template <class TShelfItem>
Routine HangarArmoryState<TShelfItem>::RentProcess() {
    if (!PlayerManagerRentExtensions::HasRent(PlayerManager)) {
        // Nothing is sent on this branch. The player returns to the same item with refreshed
        // buttons and has to click rent again.
        _subscriptionsViewService.Show([this] { UpdatePurchaseInfoInternal(); });
        FinishRentProcess();
        co_return;
    }
    const Maybe<Engine::ItemId> before = ItemInSlot(PlayerManager.PlayerState());
    const Task<SharedPlayer> rent = SendRentCommand();
    co_yield WaitWithRoutine(rent);
    if (!FilledTheSlot(rent, before)) {
        FinishRentProcess();
        // The slot did not change, so the state is kept and the buttons are recomputed for another
        // try.
        UpdatePurchaseButtons();
        co_return;
    }
    RentCommandComplete();
    for (int frame = 0; frame < VirtualCamWaitingFrames; ++frame) {
        co_yield NextFrame;
    }
    // Released before RentFinish, in the same order as the purchase routine clears its own handle
    // ahead of the finishing step.
    FinishRentProcess();
    RentFinish();
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::FinishRentProcess() {
    _rentProcess = nullptr;
}

template <class TShelfItem>
void HangarArmoryState<TShelfItem>::CloseDialog() {
    if (_screenController) {
        // Emptying the member first lets every later check of _screenController see that the
        // screen is gone, even while Close is still running.
        std::exchange(_screenController, nullptr)->Close();
    }
}

// Undoes CustomEnter and whatever was opened since. The screen goes first, so
// ClosePurchaseConfirmationScreen finds no screen to update. Events are dropped before the
// processes are shut down, so no late click can register a new one in between.
template <class TShelfItem>
void HangarArmoryState<TShelfItem>::CustomExit() {
    CloseDialog();
    ClosePurchaseConfirmationScreen();
    Subscriber.Unsubscribe();
    this->Processes().UnInit();
    _lobbyMenuService.Hide();
    // Covers the holders taken by the derived states as well, which is why they only reset their
    // own members afterwards.
    ResourceAggregator->ReleaseAllAssetHolders();
    CurrencySettings = {};
    _purchaseProcess = nullptr;
    _rentProcess = nullptr;
    // Either shop may still be open above the armory, with a callback that captures this state.
    _subscriptionsViewService.Close();
    _currencyShopViewService.Close();
}

// The template's bodies live in this source file, so each item type needs its instantiation here;
// a third kind of shelf would fail to link without its own line.
template class HangarArmoryState<Model::CharacterDescription>;
template class HangarArmoryState<Model::WeaponDescription>;

// Robots

void HangarCharactersArmoryState::CustomEnter() {
    // The list, and the icons below, come before the shared CustomEnter, because that call already
    // fills the shelf and selects the first robot.
    const Model::Faction faction = FactionService.CurrentFaction().Value();
    _availableCharacters.clear();
    for (const auto& [id, character] : PlayerManager.PlayerState().Config.Value->Characters) {
        // A robot without a faction is left out, and that test has to come before the dereference.
        // For example, a visible robot of another faction fails only the last comparison.
        if (!character->Hidden && character->Faction && *character->Faction == faction) {
            _availableCharacters.push_back(character);
        }
    }
    _classIcons = ResourceAggregator->GetAsset<CharacterClassIconSettings>(CharacterClassIconSettings::AddressablePath,
                                                                           ResourcesContextsMap::Lobby);
    HangarArmoryState::CustomEnter();
    // Screen() is usable only from here on, after the shared CustomEnter has created the dialog.
    Screen()->SetIsCharacter(true);
    Subscriber.ListenEvent(
        Screen()->CharactersDashboard().OnSelectCharacter,
        [this](const GameEventSimpleArg<Model::BlueprintId>& id) { HandleSelectCharacter(id.Value); });
    MoveCameraToSlot(SceneReferencesManager, CameraManager, App().Resolve<GameSettings>(),
                     *ModelHangar.SelectedCharacterSlot);
    Subscriber.ListenEvent(Screen()->NavigationWidget().OnClickBack, [this] { HandleClickBack(); });
}

// The shared exit has already released every asset holder, so the members are only reset here.
// _description points into the asset behind _viewDescriptionHolder and must not outlive it.
void HangarCharactersArmoryState::CustomExit() {
    HangarArmoryState::CustomExit();
    _classIcons = {};
    _viewDescriptionHolder = {};
    _description = nullptr;
    _characterDescription = nullptr;
}

// Builds the shelf and selects its first robot, so a filled shelf always opens with a selection.
// An empty one shows a placeholder text and the locked state instead, and leaves no robot
// selected.
void HangarCharactersArmoryState::FillScreen(GuiControllerArmoryShop& screen) {
    for (const auto& character : _availableCharacters) {
        screen.CharactersDashboard().AddCharacter(*character);
    }
    if (_availableCharacters.empty()) {
        const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
        screen.SelectItem("", texts.GetTranslate("armory_shop_empty_shelf"), "", {});
        screen.SetIsLocked(true, texts.GetTranslate("armory_shop_empty_shelf_instruction"));
        return;
    }
    SelectCurrentItem(_availableCharacters.front());
}

// Gives back the view asset of the previous robot, so that browsing the shelf holds one such asset
// at a time. _description is cleared with it because it points inside that asset.
void HangarCharactersArmoryState::ReleaseCurrentItemHolders() {
    if (_viewDescriptionHolder) {
        ResourceAggregator->ReleaseAssetHolder(std::exchange(_viewDescriptionHolder, {}));
    }
    _description = nullptr;
}

// Makes a robot the current one and brings the whole screen in line with it. FillScreen uses it
// for the first robot and the dashboard for each click. The order counts: the old asset is
// released, the new description stored, and only then are the widgets filled from both.
void HangarCharactersArmoryState::SelectCurrentItem(
    const std::shared_ptr<const Model::CharacterDescription>& description) {
    ReleaseCurrentItemHolders();
    _characterDescription = description;
    const std::string& id = description->Id.Value();
    _viewDescriptionHolder = ResourceAggregator->GetAsset<SceneObject>(
        ResourcesPathUtils::MakeCharacterViewDescriptionPath(id), ResourcesContextsMap::Lobby);
    // Borrowed from the holder above and valid only until ReleaseCurrentItemHolders runs.
    _description = &_viewDescriptionHolder.Value().Get<ViewCharacterDescription>();
    const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
    GuiControllerArmoryShop& screen = *Screen();
    screen.SelectItem(id, LocalizationExtensions::GetCharacterName(texts, id),
                      LocalizationExtensions::GetCharacterGamePlayTypeTranslate(texts, _description->GameplayType),
                      _classIcons.Value().Get(_description->GameplayType));
    SyncPrice(PriceOf(*description));
    // Reads _characterDescription, so it would still show the previous robot's figures if that
    // member were set later.
    UpdatePurchaseButtons();
    const auto [isLocked, instruction] = GetLockedStatus(description->Requirements());
    screen.SetIsLocked(isLocked, instruction);
    screen.DetailCharacterController().Sync(*description);
    screen.DetailCharacterController().HasAbilityInfo().Value.Set(true);
    screen.AbilitiesDescription().InitCharacter(*description);
    screen.CharactersDashboard().Select(description->Id);
    // Previews the robot in the hangar from its blueprint. The player's drop team is not changed
    // here; that takes the buy or rent command.
    HangarViewService.ReplaceCharacterAtSlot(*ModelHangar.SelectedCharacterSlot, *description);
}

void HangarCharactersArmoryState::HandleSelectCharacter(const Model::BlueprintId& id) {
    SelectCurrentItem(PlayerManager.PlayerState().Config.Value->Characters.at(id));
}

// Does nothing while no robot is selected, as on an empty shelf, because the shop callbacks can
// ask for a refresh at that time too.
void HangarCharactersArmoryState::UpdatePurchaseButtons() {
    if (_characterDescription) {
        SyncPurchaseButtons(*_characterDescription,
                            [](const Model::LumoPlayer& player) -> const auto& { return player.Characters; });
    }
}

// Needs a selected robot. The icon falls back to an empty sprite when the view description is not
// loaded, whereas a missing price throws through PriceOf.
ArmoryItemInfo HangarCharactersArmoryState::GetCurrentItemInfo() const {
    const std::string& id = _characterDescription->Id.Value();
    return {id, _description ? _description->CharacterIcon : Sprite{},
            LocalizationExtensions::GetCharacterName(App().Resolve<ILocalizationManager>(), id),
            PriceOf(*_characterDescription)};
}

// Names the blueprint and the target slot together, so one command both buys the robot and places
// it; FilledTheSlot later looks for it in that slot.
Task<SharedPlayer> HangarCharactersArmoryState::SendPurchaseCommand() {
    return PlayerManager.ExecuteCommand(
        Model::BuyCharacterCommand::Create(_characterDescription->Id, *ModelHangar.SelectedCharacterSlot));
}

Task<SharedPlayer> HangarCharactersArmoryState::SendRentCommand() {
    return PlayerManager.ExecuteCommand(
        Model::RentCharacterCommand::Create(_characterDescription->Id, *ModelHangar.SelectedCharacterSlot));
}

// Reads from the player passed in and not from the manager, so the same lookup serves the state
// before the command and the one examined after it.
Maybe<Engine::ItemId> HangarCharactersArmoryState::ItemInSlot(const Model::LumoPlayer& player) const {
    return player.DropTeams.GetSlot(FactionService.CurrentFaction().Value(), ModelHangar.SelectedCharacterSlot->Index())
        .TryGetEquipment();
}

// Takes over the robot that now stands in the slot: first the model's selection, then the hangar
// view. It may run only once the slot is filled, and an empty slot throws.
void HangarCharactersArmoryState::UpdateSelectedCharacter() {
    const Model::LumoPlayer& player = PlayerManager.PlayerState();
    const Model::Faction faction = FactionService.CurrentFaction().Value();
    const Model::SlotNumber slot = *ModelHangar.SelectedCharacterSlot;
    const Maybe<Engine::ItemId> character = player.DropTeams.GetSlot(faction, slot.Index()).TryGetEquipment();
    if (!character) {
        throw LumoException(Format("{0}. Missing character on slot index: {1}", StateName(), slot.Index()));
    }
    // The id is that of the player's own robot in the slot, not the blueprint id the shelf works
    // with.
    ModelHangar.ChangeSelectedCharacter(slot, *character);
    HangarViewService.UpdateSlot(player, faction, slot);
}

void HangarCharactersArmoryState::PurchaseFinish() {
    Machine().ToState<HangarOverviewSelectedCharacterState>();
}

// Only the storage tab leads away; a request for the armory itself is ignored, since this state is
// already showing it.
void HangarCharactersArmoryState::HandleReceiveRequestChangeTab(const std::string& tab) {
    if (tab == LobbyMenuTab::StorageId) {
        Machine().ToState<HangarChangeCharacterState>();
    }
}

void HangarCharactersArmoryState::HandleClickBack() {
    // A selected robot means the player came to replace it, so back leads to the choice of robots.
    // Without one there is nothing to replace and back leads to the drop team.
    if (ModelHangar.SelectedCharacterId) {
        Machine().ToState<HangarChangeCharacterState>();
    } else {
        Machine().ToState<HangarDropTeamOverviewState>();
    }
}

// Weapons

void HangarWeaponArmoryState::CustomEnter() {
    // The model keeps the weight as a plain integer. It is converted first, because the filter
    // below compares every weapon with it.
    _weight = static_cast<Model::WeaponWeight>(ModelHangar.SelectedWeaponWeight);
    const Model::Faction faction = FactionService.CurrentFaction().Value();
    _availableWeapons.clear();
    for (const auto& [id, weapon] : PlayerManager.PlayerState().Config.Value->Weapons) {
        // Beyond the tests used for robots, the weight must equal that of the selected weapon
        // slot, so a visible weapon of the right faction but another weight stays off the shelf.
        if (!weapon->Hidden && weapon->Faction && *weapon->Faction == faction && weapon->Weight == _weight) {
            _availableWeapons.push_back(weapon);
        }
    }
    _classIcons = ResourceAggregator->GetAsset<WeaponClassIconSettings>(WeaponClassIconSettings::AddressablePath,
                                                                        ResourcesContextsMap::Lobby);
    HangarArmoryState::CustomEnter();
    Screen()->SetIsCharacter(false);
    Subscriber.ListenEvent(Screen()->WeaponsDashboard().OnClickWeapon,
                           [this](const GameEventSimpleArg<Model::BlueprintId>& id) { HandleSelectWeapon(id.Value); });
    Subscriber.ListenEvent(Screen()->NavigationWidget().OnClickBack,
                           [this] { Machine().ToState<HangarChangeWeaponState>(); });
    // Comes after the shared CustomEnter, which has checked that a robot slot is selected; the
    // camera lookup dereferences it.
    ActivateCameraState();
}

// Turns the camera to the selected weapon slot of the robot in view. A missing slot or camera is
// logged and the camera stays as it was, so a gap in the scene's setup does not keep the player
// out of the shop.
void HangarWeaponArmoryState::ActivateCameraState() {
    const MetaViewEntity& entity = HangarViewService.GetViewEntityBySlot(*ModelHangar.SelectedCharacterSlot);
    const MetaWeaponSlotComponent* slot = MetaViewExtensions::TryGetWeaponSlot(entity, *ModelHangar.SelectedWeaponSlot);
    if (slot == nullptr) {
        Log.Error("Not found weapon slot for meta character: {0}", entity.Object().Name());
    } else if (!slot->overviewCamera) {
        Log.Error("Not found weapon camera. Character: {0}, Slot: {1}. Please setup camera", entity.Object().Name(),
                  slot->number);
    } else {
        CameraManager.Camera().ActivateVirtualCamCamera(*slot->overviewCamera, false);
    }
}

// Hands the whole list to the dashboard at once, even when it is empty, and then selects the first
// weapon or shows the empty-shelf text.
void HangarWeaponArmoryState::FillScreen(GuiControllerArmoryShop& screen) {
    screen.WeaponsDashboard().ChangeActiveSelectInput(true);
    screen.WeaponsDashboard().AddWeapons(_availableWeapons);
    if (_availableWeapons.empty()) {
        const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
        screen.SelectItem("", texts.GetTranslate("armory_shop_empty_shelf"), "", {});
        screen.SetIsLocked(true, texts.GetTranslate("armory_shop_empty_shelf_instruction"));
        return;
    }
    SelectCurrentItem(_availableWeapons.front());
}

// Works as for robots: the previous weapon's view asset is returned, and the pointer into it is
// cleared in the same step.
void HangarWeaponArmoryState::ReleaseCurrentItemHolders() {
    if (_viewDescriptionHolder) {
        ResourceAggregator->ReleaseAssetHolder(std::exchange(_viewDescriptionHolder, {}));
    }
    _description = nullptr;
}

// Weapon counterpart of the robot selection, with the same order: release, store, load, then fill
// the widgets. It previews the weapon on the robot in the selected slot, so both the robot slot
// and the weapon slot must be set.
void HangarWeaponArmoryState::SelectCurrentItem(const std::shared_ptr<const Model::WeaponDescription>& description) {
    ReleaseCurrentItemHolders();
    _weaponDescription = description;
    const std::string& id = description->Id.Value();
    _viewDescriptionHolder = ResourceAggregator->GetAsset<SceneObject>(
        ResourcesPathUtils::MakeWeaponViewDescriptionPath(id), ResourcesContextsMap::Lobby);
    _description = &_viewDescriptionHolder.Value().Get<WeaponViewDescription>();
    const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
    // Find yields null for a class without an icon, and the screen then gets an empty sprite.
    const Sprite* classIcon = _classIcons.Value().icons.Find(_description->Class);
    GuiControllerArmoryShop& screen = *Screen();
    screen.SelectItem(id, LocalizationExtensions::GetWeaponName(texts, id),
                      LocalizationExtensions::GetWeaponClass(texts, _description->Class),
                      classIcon ? *classIcon : Sprite{});
    SyncPrice(PriceOf(*description));
    UpdatePurchaseButtons();
    const auto [isLocked, instruction] = GetLockedStatus(description->Requirements());
    screen.SetIsLocked(isLocked, instruction);
    screen.SetHighlightForBuyButton(false);
    // Changes the view by blueprint id only; the player's robot keeps its weapon until a command
    // succeeds.
    HangarViewService.ReplaceWeaponAtSlot(*ModelHangar.SelectedCharacterSlot, *ModelHangar.SelectedWeaponSlot,
                                          description->Id);
    screen.DetailWeaponDescriptionWidget().Sync(*description);
    screen.WeaponsDashboard().Select(description->Id);
}

void HangarWeaponArmoryState::HandleSelectWeapon(const Model::BlueprintId& id) {
    SelectCurrentItem(PlayerManager.PlayerState().Config.Value->Weapons.at(id));
}

void HangarWeaponArmoryState::UpdatePurchaseButtons() {
    if (_weaponDescription) {
        SyncPurchaseButtons(*_weaponDescription,
                            [](const Model::LumoPlayer& player) -> const auto& { return player.Weapons; });
    }
}

// Needs a selected weapon, which an empty shelf does not provide.
ArmoryItemInfo HangarWeaponArmoryState::GetCurrentItemInfo() const {
    const std::string& id = _weaponDescription->Id.Value();
    return {id, _description ? _description->WeaponIcon : Sprite{},
            LocalizationExtensions::GetWeaponName(App().Resolve<ILocalizationManager>(), id),
            PriceOf(*_weaponDescription)};
}

// Adds a highlight on the buy button when the weapon in the pop-up is the one the highlight
// controller asks for. If it names no item, or a different one, the highlight is switched off.
void HangarWeaponArmoryState::CreatePurchaseConfirmationScreen() {
    // Has to come first, since it creates the pop-up that the highlight is set on.
    HangarArmoryState::CreatePurchaseConfirmationScreen();
    const Maybe<std::string>& wanted = HighlightController.ArmoryBuyForItem().Value();
    PurchaseConfirmationScreen()->SetHighlightBuyButton(wanted && *wanted == _weaponDescription->Id.Value());
}

// A weapon goes to a robot the player owns, so SelectedCharacterId must be set here, whereas
// buying a robot needs only the slot.
Task<SharedPlayer> HangarWeaponArmoryState::SendPurchaseCommand() {
    return PlayerManager.ExecuteCommand(Model::BuyWeaponCommand::Create(
        _weaponDescription->Id, *ModelHangar.SelectedCharacterId, *ModelHangar.SelectedWeaponSlot));
}

Task<SharedPlayer> HangarWeaponArmoryState::SendRentCommand() {
    return PlayerManager.ExecuteCommand(Model::RentWeaponCommand::Create(
        _weaponDescription->Id, *ModelHangar.SelectedCharacterId, *ModelHangar.SelectedWeaponSlot));
}

// Looks up the selected robot in the given player and returns the weapon in the selected slot, or
// nothing if the slot is empty. FilledTheSlot compares such results from before and after the
// command.
Maybe<Engine::ItemId> HangarWeaponArmoryState::ItemInSlot(const Model::LumoPlayer& player) const {
    return player.Characters.GetCharacter(*ModelHangar.SelectedCharacterId)
        .TryGetWeaponBySlot(*ModelHangar.SelectedWeaponSlot);
}

// Brings the model's selection and the hangar view in line with the weapon the player now has in
// the slot. Like its robot counterpart it throws on an empty slot, so it belongs after a
// successful command.
void HangarWeaponArmoryState::UpdateViewWeapon() {
    const Model::LumoPlayer& player = PlayerManager.PlayerState();
    const Model::Character character = player.Characters.GetCharacter(*ModelHangar.SelectedCharacterId);
    const Maybe<Engine::ItemId> weaponId = character.TryGetWeaponBySlot(*ModelHangar.SelectedWeaponSlot);
    if (!weaponId) {
        throw LumoException(Format("{0}. Slot is empty", StateName()));
    }
    const Model::Weapon weapon = player.Weapons.GetWeapon(*weaponId);
    // The weight goes back as an integer, the form in which CustomEnter reads it from the model.
    ModelHangar.ChangeSelectedWeapon(*ModelHangar.SelectedWeaponSlot, *weaponId,
                                     static_cast<int>(weapon.Description().Weight));
    HangarViewService.ReplaceWeaponAtSlot(*ModelHangar.SelectedCharacterSlot, *ModelHangar.SelectedWeaponSlot,
                                          weapon.Description().Id);
}

void HangarWeaponArmoryState::PurchaseFinish() {
    // The weapon selection is dropped before the change of state, so the robot's overview opens
    // with no weapon selected.
    ModelHangar.ClearSelectedWeapon();
    Machine().ToState<HangarOverviewSelectedCharacterState>();
}

// As with robots, only the storage tab changes the state, here to the choice among the player's
// weapons.
void HangarWeaponArmoryState::HandleReceiveRequestChangeTab(const std::string& tab) {
    if (tab == LobbyMenuTab::StorageId) {
        Machine().ToState<HangarChangeWeaponState>();
    }
}

} // namespace Qel::Lumo::Client
