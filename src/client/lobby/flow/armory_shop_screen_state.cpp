/*
 * Drives the armory shop, which sells and rents one item at a time from a shelf of robots or
 * weapons. Entering takes the faction, builds the shelf, subscribes to the screen and shows an
 * item; page, faction and player-state events then lead back to SelectCurrentItem. That method
 * calls the derived SyncItem, which loads the item's assets and calls SyncCommerce for price, lock
 * and owned count. Purchases and rents run as routines that poll a command's task, and their
 * handles block a second start and the back button. Derived enters prepare what the base enter
 * reads; derived exits release assets after the base exit.
 */
#include "client/lobby/flow/armory_shop_screen_state.h"

#include "base/overloaded.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/hangar/hangar_item_cards.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/lobby/shops/purchase_confirmation_pop_up.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_queries.h"
#include "client/screens/ability_descriptions_widget.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/currencies.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/rentable_item.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("BaseArmoryShopScreenState");

// Lowercases an id for the model's asset path, so "Bot_A" becomes "bot_a". The lambda takes
// unsigned char because std::tolower is undefined for negative values, which a plain char may
// hold.
std::string Lower(std::string_view id) {
    std::string lower(id);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// Takes the services and nothing else. The screen, shelf and assets wait for CustomEnter, since
// GetShelf is virtual and the derived part does not exist yet, and since the same state can be
// entered again after an exit.
BaseArmoryShopScreenState::BaseArmoryShopScreenState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), Resources(app.Di().ResolveShared<IResourcesAggregator>()),
      PlayerManager(lobby.Resolve<IPlayerManagerHighLevel>()), SceneController(lobby.Resolve<IShopSceneController>()),
      ContentHighlight(lobby.Resolve<IContentHighlightController>()),
      _factionViewService(lobby.Resolve<FactionViewService>()), _currenciesView(lobby.Resolve<CurrenciesViewService>()),
      _selectionService(lobby.Resolve<ArmorySelectionService>()) {}

// Throws on an item without prices instead of showing it as free. The returned reference points
// into the item, so it holds as long as the shelf keeps that item.
const Model::Price& BaseArmoryShopScreenState::PriceOf(const Model::ItemDescription& item) {
    if (item.Prices.empty()) {
        throw InvalidOperationException(item.Id.Value() + " is on an armory shelf without a price");
    }
    return item.Prices.begin()->second;
}

// The order matters: the faction comes before the shelf, which is filtered by it, and the currency
// icons, shelf and screen come before the first item is shown, which reads all three. Derived
// classes must have set up whatever their GetShelf and SyncItem use before calling this.
void BaseArmoryShopScreenState::CustomEnter() {
    Faction = _factionViewService.CurrentFaction().Value();
    CurrencySettings =
        Resources->GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby);
    ShowcaseReferences = SceneController.SceneReferences();
    // The shelf is built here and on a faction change. A change of the player's state refreshes
    // the shown item but leaves the shelf as it is.
    Shelf = GetShelf();

    // The cache hands out a reference, so the state borrows the screen: the exit hides it and
    // drops the pointer without destroying it.
    Screen = &ResolveLobby<GuiScreensCache>().Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    Screen->SetActive(true);
    Screen->SetHasFactionTabs(ResolveLobby<ILockedContentManager>().IsUnlocked(LockableContent::Factions));
    _subscribeAggregator.ListenEvent(Screen->OnNextClicked, [this] { OnNextClicked(); });
    _subscribeAggregator.ListenEvent(Screen->OnPreviousClicked, [this] { OnPreviousClicked(); });
    _subscribeAggregator.ListenEvent(
        Screen->OnChangeFaction,
        [this](const GameEventSimpleArg<Model::Faction>& faction) { OnChangeFaction(faction.Value); });
    _subscribeAggregator.ListenEvent(Screen->OnPageSelected,
                                     [this](const GameEventSimpleArg<int>& page) { SetItemIndex(page.Value); });
    _subscribeAggregator.ListenEvent(Screen->OnPurchaseClicked, [this] { CreatePurchaseConfirmationScreen(); });
    _subscribeAggregator.ListenEvent(Screen->OnRentClicked, [this] { OnRentClicked(); });
    // Rotation is ignored while the purchase confirmation is open, so a drag over the dialog does
    // not turn the model behind it, and when there is no showcase scene.
    _subscribeAggregator.ListenEvent(Screen->OnModelRotated, [this](const GameEventSimpleArg<Vector2>& delta) {
        if (!_purchaseConfirmationScreen && ShowcaseReferences) {
            SceneController.RotateModel(delta.Value);
        }
    });

    // The add button appears under the same condition that HandleAddCurrency checks, so it is not
    // offered where the lobby has no currency shop.
    _currenciesView.Show({.ShowAddButton = LobbyMachine().Has(LobbyStateId::CurrencyShopState)});
    _subscribeAggregator.ListenEvent(
        _currenciesView.OnAddCurrenciesClicked,
        [this](const GameEventSimpleArg<Engine::Currency>& currency) { HandleAddCurrency(currency.Value); });
    // A change of the player's state can alter the wallet, locks, rents and owned count, so the
    // item is shown afresh at the same index.
    _subscribeAggregator.ListenEvent(PlayerManager.OnPlayerStateChanged(), [this] { SelectCurrentItem(); });

    if (ShowcaseReferences && ShowcaseReferences->ShowcaseCamera) {
        Screen->SetRenderTexture(ShowcaseReferences->ShowcaseCamera->texture);
    }
    Screen->SelectFaction(Faction);
    Screen->InitItems(static_cast<int>(Shelf.size()));

    // A predefined item that is not on this faction's shelf gives -1, which the next line raises
    // to 0, so the shop opens on the first item.
    const int predefined = _selectionService.PredefinedItemId ? GetIndexOfItem(*_selectionService.PredefinedItemId) : 0;
    SetItemIndex(std::max(predefined, 0));
    // SetItemIndex does nothing when the index is unchanged, and _itemIndex keeps its value
    // between visits. A first visit asks for 0 while it is already 0, so without this call the
    // screen would show no item.
    SelectCurrentItemInternal();

    // The highlights are set once by hand, because the subscriptions below report later changes
    // and not the values already present on entering.
    UpdateBackButtonHighlight();
    UpdateFactionHighlight();
    UpdateBuyButtonHighlight();
    Screen->NavigationWidget().SetScreenName(ScreenNameLocalizationKey());
    _subscribeAggregator.ListenEvent(Screen->NavigationWidget().OnClickBack, [this] { OnBackClick(); });
    _subscribeAggregator.ListenEvent(ContentHighlight.ArmoryBuyForItem(), [this] { UpdateBuyButtonHighlight(); });
    _subscribeAggregator.ListenEvent(ContentHighlight.SelectedFaction(), [this] { UpdateFactionHighlight(); });
    _subscribeAggregator.ListenEvent(ContentHighlight.MenuTab(), [this] { UpdateBackButtonHighlight(); });

    SceneController.ActivateCamera();
    if (ShowcaseReferences) {
        ShopSceneReferenceExtension::ChangeActiveSceneObjects(*ShowcaseReferences, true);
        ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*ShowcaseReferences, Faction.Name());
    }
}

// Undoes CustomEnter. The dialog is closed while Screen is still set, so that its cover is lifted
// from the screen before the pointer is dropped.
void BaseArmoryShopScreenState::CustomExit() {
    if (ShowcaseReferences) {
        ShopSceneReferenceExtension::ChangeActiveSceneObjects(*ShowcaseReferences, false);
    }
    ClosePurchaseConfirmationScreen();
    CurrencySettings = {};
    SceneController.DisableCamera();
    if (Screen) {
        Screen->HasOtherDialogs(false);
        Screen->SetActive(false);
        Screen = nullptr;
    }
    _currenciesView.Close();
    // The highlight handlers use Screen without a null check, so no subscription may outlive the
    // visit.
    _subscribeAggregator.Unsubscribe();
    Processes().UnInit();
    // A routine stopped by the exit does not reach its own reset. Clearing the handles here lets
    // the next visit buy, rent and go back, which are refused while a handle is set.
    _purchaseProcess = nullptr;
    _rentProcess = nullptr;
}

// The index is stored before the refresh, so a repeated request for the same page stops at the
// check. The upper end is limited later, in SelectCurrentItem; the caller must not pass a negative
// index, which Shelf.at would reject with an exception.
void BaseArmoryShopScreenState::SetItemIndex(int index) {
    if (index != _itemIndex) {
        _itemIndex = index;
        SelectCurrentItemInternal();
    }
}

// Moves the screen's pager as well as the item. Use it when the index or the shelf changed;
// SelectCurrentItem alone is enough when just the player's state did.
void BaseArmoryShopScreenState::SelectCurrentItemInternal() {
    Screen->SetItemIndex(_itemIndex);
    SelectCurrentItem();
}

// A faction may have nothing of a weight: its shelf then says so and offers nothing.
void BaseArmoryShopScreenState::SelectCurrentItem() {
    // A refresh can be asked for when the shop is not on show, as PurchaseProcess allows for with
    // its own checks of Screen.
    if (!Screen) {
        return;
    }
    // Item() would throw on an empty shelf, so this branch returns before anything reads it. Both
    // showcase models are removed, because this base class does not know which kind its shelf
    // holds.
    if (Shelf.empty()) {
        SceneController.DestroyCurrentCharacter();
        SceneController.DestroyCurrentWeapon();
        const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
        Screen->SelectItem("", texts.GetTranslate("armory_shop_empty_shelf"), "", {});
        Screen->SetIsLocked(true, texts.GetTranslate("armory_shop_empty_shelf_instruction"));
        Screen->SetHighlightForBuyButton(false);
        return;
    }
    // Keeps the index on the shelf: index 4 with 3 items becomes 2. The subtraction is safe from
    // going below 0 because the empty shelf has returned above.
    _itemIndex = std::min(_itemIndex, static_cast<int>(Shelf.size()) - 1);
    SyncItem();
    // This must follow SyncItem, whose SyncCommerce sets the lock from the item's own
    // requirements. A locked faction then replaces that result, even for an item that would be
    // unlocked by itself.
    if (PlayerManagerFactionExtensions::IsFactionLocked(PlayerManager, Faction)) {
        const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
        Screen->SetIsLocked(true, texts.GetTranslate("armory_shop_unlock_instruction_faction_unlock",
                                                     LocalizationExtensions::GetFactionName(texts, Faction)));
    }
}

// Compares ids exactly and gives the first match. Callers use the -1 in two ways: entering falls
// back to the first item, and the back button's highlight takes it as a sign that the wanted item
// is elsewhere.
int BaseArmoryShopScreenState::GetIndexOfItem(const std::string& id) const {
    for (std::size_t i = 0; i < Shelf.size(); ++i) {
        if (Shelf[i]->Id.Value() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Visits the requirements in order and stops at the first that yields an instruction. With a
// price, an unmet account level and an unmet faction level, the price yields nothing, the account
// level's text is returned and the faction level is not looked at. The handlers state the same
// return type because std::visit demands it.
std::pair<bool, std::string> GetArmoryLockedStatus(const Model::Requirements& requirements,
                                                   const Model::AccountProgression& progression,
                                                   const ILocalizationManager& texts) {
    // Every kind is named, so that a kind added to the requirements does not build until the armory knows how to show
    // it; the configuration refuses a kind that it does not know when it is read.
    const Overloaded lockOf{
        [&](const Model::AccountLevelRequirement& level) -> Maybe<std::string> {
            return level.IsLocked(progression) ? texts.GetTranslate("armory_shop_unlock_instruction_account_level")
                                               : Maybe<std::string>();
        },
        [&](const Model::FactionLevelRequirement& faction) -> Maybe<std::string> {
            return faction.IsLocked(progression)
                       ? texts.GetTranslate("armory_shop_unlock_instruction_faction_level",
                                            LocalizationExtensions::GetFactionName(texts, faction.Faction))
                       : Maybe<std::string>();
        },
        // A price is shown beside the item, not as its lock.
        [](const Model::PriceRequirement&) { return Maybe<std::string>(); },
    };
    for (const Model::Requirement& requirement : requirements.Entries) {
        if (Maybe<std::string> instruction = std::visit(lockOf, requirement)) {
            return {true, *std::move(instruction)};
        }
    }
    return {false, ""};
}

// Serves both shops by adding the matches among robots and weapons. A player with two bought and
// one rented item of this id gets 2.
int CountBoughtArmoryItems(const Model::LumoPlayer& player, const std::string& id) {
    const auto bought = [&id](const auto& item) {
        return item.Description().Id.Value() == id && !Model::RentableItemMixin::IsRented(item);
    };
    return static_cast<int>(std::ranges::count_if(player.Characters, bought) +
                            std::ranges::count_if(player.Weapons, bought));
}

std::pair<bool, std::string> BaseArmoryShopScreenState::GetLockedStatus(const Model::Requirements& requirements) const {
    return GetArmoryLockedStatus(requirements, PlayerManager.PlayerState().AccountProgression,
                                 App().Resolve<ILocalizationManager>());
}

// The id must be that of Item(): price and lock are read from Item(), while the highlight and
// owned count go by the id. SyncItem calls this on each refresh, so the values follow the wallet
// and the progression.
void BaseArmoryShopScreenState::SyncCommerce(const std::string& id) {
    const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
    const Model::Price& price = PriceOf(Item());
    Screen->SetPrice(price.Amount, CurrencySettings.Value().GetDescription(price.Currency));
    Screen->SetIsEnoughCurrency(PlayerManager.PlayerState().Wallet.CanAfford(price),
                                LocalizationExtensions::GetNotEnoughCurrencyText(texts, price.Currency));
    const auto [isLocked, instruction] = GetLockedStatus(Item().Requirements());
    Screen->SetIsLocked(isLocked, instruction);
    const Maybe<std::string>& wanted = ContentHighlight.ArmoryBuyForItem().Value();
    // Sets the highlight both ways, so moving from the wanted item to another one turns it off.
    Screen->SetHighlightForBuyButton(wanted && *wanted == id);
    Screen->SetOwnedCount(CountBoughtArmoryItems(PlayerManager.PlayerState(), id));
}

void BaseArmoryShopScreenState::OnNextClicked() {
    // The size is cast to int before 1 is subtracted. On an empty shelf this gives -1 and the
    // click does nothing, whereas the unsigned subtraction would wrap to a huge number. With 5
    // items, index 4 is the last and stays.
    if (_itemIndex < static_cast<int>(Shelf.size()) - 1) {
        SetItemIndex(_itemIndex + 1);
    }
}

void BaseArmoryShopScreenState::OnPreviousClicked() {
    if (_itemIndex > 0) {
        SetItemIndex(_itemIndex - 1);
    }
}

// The pager is rebuilt for the new shelf, so the first item is refreshed even when it was already the shown index:
// otherwise next could stay disabled from the previous shelf's end.
void BaseArmoryShopScreenState::OnChangeFaction(Model::Faction faction) {
    if (ShowcaseReferences) {
        ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*ShowcaseReferences, faction.Name());
    }
    // GetShelf filters by this member, so it must change first. The choice is not written to
    // _factionViewService, from which the next enter reads the faction again.
    Faction = faction;
    Shelf = GetShelf();
    Screen->InitItems(static_cast<int>(Shelf.size()));
    _itemIndex = 0;
    SelectCurrentItemInternal();
}

// Leaving is refused during a purchase or a rent, because the exit shuts down the routines and the
// result of the command would then not be shown.
void BaseArmoryShopScreenState::OnBackClick() {
    if (!_purchaseProcess && !_rentProcess) {
        ChangeState(LobbyStateId::ArmoryHubScreenState);
    }
}

// Reached from both the currency bar and the purchase dialog. The check is needed here too, since
// the dialog can ask for currency in a lobby without that shop.
void BaseArmoryShopScreenState::HandleAddCurrency(const Engine::Currency& currency) {
    if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
        ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency));
    }
}

// Closing first keeps at most one dialog and one set of its subscriptions, also when the click
// comes while a dialog is open.
void BaseArmoryShopScreenState::CreatePurchaseConfirmationScreen() {
    ClosePurchaseConfirmationScreen();
    if (Shelf.empty()) {
        return;
    }
    const ArmoryItemInfo info = GetCurrentItemInfo();
    _purchaseConfirmationScreen = GuiManagerCompanion::CreateDialog<GuiControllerPurchaseConfirmationPopUp>(
        App().GuiManager(), GuiMap::ItemPurchaseConfirmationPopUp);
    _purchaseConfirmationScreen->SetItem(info.Id, info.Price, info.Name, info.Icon,
                                         CurrencySettings.Value().GetDescription(info.Price.Currency));
    _purchaseConfirmationScreen->SetBuyButtonKey("common_purchase");
    _purchaseConfirmationScreen->SetOwnedCount(CountBoughtArmoryItems(PlayerManager.PlayerState(), info.Id));
    UpdatePurchaseConfirmationIsEnoughCurrency();
    _popUpSubscriptions.ListenEvent(_purchaseConfirmationScreen->OnCancelClicked, [this] {
        ClosePurchaseConfirmationScreen();
        SelectCurrentItem();
    });
    _popUpSubscriptions.ListenEvent(_purchaseConfirmationScreen->OnPurchaseClicked, [this] { OnConfirmPurchase(); });
    _popUpSubscriptions.ListenEvent(
        _purchaseConfirmationScreen->OnGetCurrencyClicked,
        [this](const GameEventSimpleArg<Engine::Currency>& currency) { HandleAddCurrency(currency.Value); });
    Screen->HasOtherDialogs(true);
    // The highlight is off while the dialog covers the button. Cancelling or finishing a purchase
    // runs SelectCurrentItem, which puts it back through SyncCommerce if the item is still wanted.
    Screen->SetHighlightForBuyButton(false);
}

// Needs an open dialog, as the pointer is not checked; it is called right after the dialog is
// created.
void BaseArmoryShopScreenState::UpdatePurchaseConfirmationIsEnoughCurrency() {
    const Model::Price& price = PriceOf(Item());
    _purchaseConfirmationScreen->SetIsEnoughCurrency(PlayerManager.PlayerState().Wallet.CanAfford(price));
    _purchaseConfirmationScreen->SetNotEnoughCurrencyText(
        LocalizationExtensions::GetNotEnoughCurrencyText(App().Resolve<ILocalizationManager>(), price.Currency));
}

// Can be called with no dialog open. The subscriptions go first, so that closing triggers no
// handler, and the member is emptied before Close runs, so code reached from there sees no dialog.
void BaseArmoryShopScreenState::ClosePurchaseConfirmationScreen() {
    _popUpSubscriptions.Unsubscribe();
    if (_purchaseConfirmationScreen) {
        std::exchange(_purchaseConfirmationScreen, nullptr)->Close();
    }
    if (Screen) {
        Screen->HasOtherDialogs(false);
    }
}

void BaseArmoryShopScreenState::OnConfirmPurchase() {
    // The handle stays set from the start of the command to the end of the animation, so a second
    // confirmation in that time is logged and dropped.
    if (_purchaseProcess) {
        Log.Error("Can't start purchase process. Process already exists. Aborting");
        return;
    }
    _purchaseProcess = Processes().Register(PurchaseProcess());
}

// The player facade has shown what went wrong with a refused command; the shelf is refreshed either way, and only a
// purchase that went through is celebrated. The screen stays covered until the end, so that no second purchase can
// be asked for while one runs.
Routine BaseArmoryShopScreenState::PurchaseProcess() {
    ClosePurchaseConfirmationScreen();
    if (Screen) {
        // Closing the dialog has just uncovered the screen, so it must be covered again for the
        // time the command runs.
        Screen->HasOtherDialogs(true);
    }
    const Task<SharedPlayer> purchase = SendPurchaseCommand();
    while (!purchase.IsCompleted()) {
        co_yield NextFrame;
    }
    SelectCurrentItem();
    // A failed or cancelled task also counts as completed and ends the loop above, so success is
    // tested separately before the animation.
    if (purchase.IsCompletedSuccessfully() && Screen) {
        co_yield Screen->PlayAnimationPurchase();
    }
    _purchaseProcess = nullptr;
    if (Screen) {
        Screen->HasOtherDialogs(false);
    }
}

// An empty shelf has no item to rent, and SendRentCommand would throw in Item().
void BaseArmoryShopScreenState::OnRentClicked() {
    if (!_rentProcess && !Shelf.empty()) {
        _rentProcess = Processes().Register(RentProcess());
    }
}

// With a rent subscription the command is sent and awaited frame by frame, then the item is
// refreshed whatever the outcome. Without one the player is taken to the subscriptions shop, and
// if the lobby has none, the click has no effect.
Routine BaseArmoryShopScreenState::RentProcess() {
    if (PlayerManagerRentExtensions::HasRent(PlayerManager)) {
        const Task<SharedPlayer> rent = SendRentCommand();
        while (!rent.IsCompleted()) {
            co_yield NextFrame;
        }
        SelectCurrentItem();
    } else if (LobbyMachine().Has(LobbyStateId::SubscriptionsShopState)) {
        // Reset before the state change, as the co_return below skips the reset at the end.
        _rentProcess = nullptr;
        ChangeState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::Armory());
        co_return;
    }
    _rentProcess = nullptr;
}

// Points the player back when the wanted tab is not the armory, or when the wanted item is not on
// this shelf, for example because it belongs to another faction. A wanted item on the shelf gives
// an index of 0 or more and leaves the button plain.
void BaseArmoryShopScreenState::UpdateBackButtonHighlight() {
    const Maybe<LobbyMenuTab>& tab = ContentHighlight.MenuTab().Value();
    const Maybe<std::string>& wanted = ContentHighlight.ArmoryBuyForItem().Value();
    Screen->NavigationWidget().SetBackButtonHighlight((tab && *tab != LobbyMenuTab::Armory) ||
                                                      (wanted && GetIndexOfItem(*wanted) < 0));
}

void BaseArmoryShopScreenState::UpdateFactionHighlight() {
    UpdateBackButtonHighlight();
    Screen->HighlightFaction(ContentHighlight.SelectedFaction().Value());
}

// Turns the highlight off first, so it stays off when nothing is wanted. Otherwise the refresh
// turns it on again if the shown item is the wanted one.
void BaseArmoryShopScreenState::UpdateBuyButtonHighlight() {
    Screen->SetHighlightForBuyButton(false);
    if (ContentHighlight.ArmoryBuyForItem().Value()) {
        SelectCurrentItem();
    }
}

// Robots

void CharactersArmoryShopScreenState::CustomEnter() {
    // Loaded before the base enter, which already shows the first item and so reads these icons in
    // SyncItem.
    _classIcons = Resources->GetAsset<CharacterClassIconSettings>(CharacterClassIconSettings::AddressablePath,
                                                                  ResourcesContextsMap::Lobby);
    BaseArmoryShopScreenState::CustomEnter();
    // Screen is null until the base enter has set it, so this call cannot come earlier.
    Screen->SetIsCharacter(true);
}

// The description points into an asset held by _viewDescriptionHolder, so it is cleared before the
// assets go. They are released last, once the model is gone and the base has closed the screen.
void CharactersArmoryShopScreenState::CustomExit() {
    SceneController.DestroyCurrentCharacter();
    _description = nullptr;
    BaseArmoryShopScreenState::CustomExit();
    Resources->ReleaseAllAssetHolders();
}

// Lists robots in the order of the configuration's map, leaving out hidden ones and those without
// a faction. Owned and locked robots stay on the shelf. The shared pointers keep the descriptions
// alive for as long as the shelf holds them.
std::vector<BaseArmoryShopScreenState::ShelfItem> CharactersArmoryShopScreenState::GetShelf() const {
    std::vector<ShelfItem> shelf;
    for (const auto& [id, character] : PlayerManager.PlayerState().Config.Value->Characters) {
        if (!character->Hidden && character->Faction && *character->Faction == Faction) {
            shelf.push_back(character);
        }
    }
    return shelf;
}

// Gives back the previous robot's assets before loading the next, so paging does not pile them up.
// The description is read from the new asset right away, because the old pointer is no longer
// valid after the release.
void CharactersArmoryShopScreenState::SyncItem() {
    const std::string id = Item().Id.Value();
    Resources->ReleaseAssetHolder(_viewDescriptionHolder);
    Resources->ReleaseAssetHolder(_modelHolder);
    _viewDescriptionHolder = Resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id),
                                                              ResourcesContextsMap::Lobby);
    const SceneObject& viewDescription = _viewDescriptionHolder.Value();
    _description = &viewDescription.Get<ViewCharacterDescription>();

    const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
    Screen->SelectItem(id, LocalizationExtensions::GetCharacterName(texts, id),
                       texts.GetTranslate("gameplay_type_" + EnumName(_description->GameplayType)),
                       _classIcons.Value().Get(_description->GameplayType));
    SyncCommerce(id);

    const ArmoryRent rent = FindArmoryRent(
        PlayerManager, [](const Model::LumoPlayer& player) -> const auto& { return player.Characters; }, id);
    Screen->InitRent(rent.isAvailable, rent.rented, rent.limit);
    // The cast is valid because this class's GetShelf puts nothing but robots on the shelf.
    const auto& character = static_cast<const Model::CharacterDescription&>(Item());
    Screen->DetailCharacterController().Sync(character);
    Screen->DetailCharacterController().HasAbilityInfo().Value.Set(false);
    Screen->AbilitiesDescription().InitCharacter(character);

    // The robot with its standard weapons, as the portraits show it.
    _modelHolder = Resources->GetAsset<SceneObject>("Portraits/" + Lower(id), ResourcesContextsMap::Lobby);
    if (ShowcaseReferences) {
        SceneController.SpawnCharacter(id, _modelHolder.Value(), viewDescription.Find<ShopItemViewSettings>());
    }
}

// The icon comes from the description that SyncItem loaded, so this describes the robot now shown.
// Without a description the sprite is empty.
ArmoryItemInfo CharactersArmoryShopScreenState::GetCurrentItemInfo() const {
    const std::string id = Item().Id.Value();
    return {id, _description ? _description->CharacterIcon : Sprite{},
            LocalizationExtensions::GetCharacterName(App().Resolve<ILocalizationManager>(), id), PriceOf(Item())};
}

Task<SharedPlayer> CharactersArmoryShopScreenState::SendPurchaseCommand() {
    return PlayerManager.ExecuteCommand(Model::BuyCharacterCommand::Create(Item().Id));
}

Task<SharedPlayer> CharactersArmoryShopScreenState::SendRentCommand() {
    return PlayerManager.ExecuteCommand(Model::RentCharacterCommand::Create(Item().Id));
}

// Weapons

void WeaponArmoryShopScreenState::CustomEnter() {
    // The weight is settled before the base enter, which uses it through GetShelf and the screen's
    // name.
    _weight = _openData ? *_openData : Model::WeaponWeight::Medium;
    _classIcons = Resources->GetAsset<WeaponClassIconSettings>(WeaponClassIconSettings::AddressablePath,
                                                               ResourcesContextsMap::Lobby);
    BaseArmoryShopScreenState::CustomEnter();
    Screen->SetIsCharacter(false);
}

void WeaponArmoryShopScreenState::CustomExit() {
    // The requested weight counts for one visit: after a visit with another weight, entering
    // without new state data shows medium again.
    _openData = {};
    SceneController.DestroyCurrentWeapon();
    _description = nullptr;
    BaseArmoryShopScreenState::CustomExit();
    Resources->ReleaseAllAssetHolders();
}

std::string WeaponArmoryShopScreenState::ScreenNameLocalizationKey() const {
    return Format("armory_shop_weapon_one_line_{0}", EnumName(_weight));
}

// Filters like the robots' shelf and also by weight, so _weight and Faction must both be set
// beforehand.
std::vector<BaseArmoryShopScreenState::ShelfItem> WeaponArmoryShopScreenState::GetShelf() const {
    std::vector<ShelfItem> shelf;
    for (const auto& [id, weapon] : PlayerManager.PlayerState().Config.Value->Weapons) {
        if (!weapon->Hidden && weapon->Faction && *weapon->Faction == Faction && weapon->Weight == _weight) {
            shelf.push_back(weapon);
        }
    }
    return shelf;
}

void WeaponArmoryShopScreenState::SyncItem() {
    const std::string id = Item().Id.Value();
    Resources->ReleaseAssetHolder(_currentItemHolder);
    Resources->ReleaseAssetHolder(_weaponViewHolder);
    _currentItemHolder = Resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeWeaponViewDescriptionPath(id),
                                                          ResourcesContextsMap::Lobby);
    const SceneObject& viewDescription = _currentItemHolder.Value();
    _description = &viewDescription.Get<WeaponViewDescription>();

    const ILocalizationManager& texts = App().Resolve<ILocalizationManager>();
    // A weapon of class None gets an empty label instead of a lookup of a translation key made
    // from that name.
    const std::string className = _description->Class == Shared::WeaponClass::None
                                      ? std::string()
                                      : texts.GetTranslate("weapon_class_" + EnumName(_description->Class));
    // Find gives a null pointer for a class that has no icon, and the screen then receives an
    // empty sprite.
    const Sprite* classIcon = _classIcons.Value().icons.Find(_description->Class);
    Screen->SelectItem(id, LocalizationExtensions::GetWeaponName(texts, id), className,
                       classIcon ? *classIcon : Sprite{});
    SyncCommerce(id);

    const ArmoryRent rent = FindArmoryRent(
        PlayerManager, [](const Model::LumoPlayer& player) -> const auto& { return player.Weapons; }, id);
    Screen->InitRent(rent.isAvailable, rent.rented, rent.limit);
    // This shelf holds weapons alone, which makes the downcast valid.
    Screen->DetailWeaponDescriptionWidget().Sync(static_cast<const Model::WeaponDescription&>(Item()));

    _weaponViewHolder =
        Resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeWeaponsPath(id), ResourcesContextsMap::Lobby);
    if (ShowcaseReferences) {
        // The view description is still valid here: its holder was filled above and is not
        // released until the next refresh or the exit.
        SceneController.SpawnWeapon(id, _weaponViewHolder.Value(), viewDescription.Find<ShopItemViewSettings>());
    }
}

ArmoryItemInfo WeaponArmoryShopScreenState::GetCurrentItemInfo() const {
    const std::string id = Item().Id.Value();
    return {id, _description ? _description->WeaponIcon : Sprite{},
            LocalizationExtensions::GetWeaponName(App().Resolve<ILocalizationManager>(), id), PriceOf(Item())};
}

// The command is built from the item on the shelf at the moment of the call, so the dialog's copy
// of the item does not decide what is bought.
Task<SharedPlayer> WeaponArmoryShopScreenState::SendPurchaseCommand() {
    return PlayerManager.ExecuteCommand(Model::BuyWeaponCommand::Create(Item().Id));
}

Task<SharedPlayer> WeaponArmoryShopScreenState::SendRentCommand() {
    return PlayerManager.ExecuteCommand(Model::RentWeaponCommand::Create(Item().Id));
}

} // namespace Qel::Lumo::Client
