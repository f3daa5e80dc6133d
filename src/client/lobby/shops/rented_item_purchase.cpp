/*
 * Runs the purchase of a rented item from pop-up to command. ShowPurchaseConfirmation keeps the
 * item and the caller's action, looks up the price, opens the pop-up and listens to its clicks. A
 * click on buying either starts the purchase routine or, like the one on the subscription, leaves
 * for a shop state. Going back, leaving for a shop and finishing a purchase all pass through
 * CloseDialog, which closes the pop-up and drops the listeners and the caller's action together.
 */
#include "client/lobby/shops/rented_item_purchase.h"

#include "client/core/settings/view_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/binding/button.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_queries.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Subscriptions.RentedItemPurchaseController");

// Gives both kinds of item as their common base, so that price, command and log need no branch of
// their own. The result refers into `item` and must not outlive it.
const Model::UpgradableItem& ItemOf(const RentedItem& item) {
    if (const Model::Character* character = item.TryGetLeft()) {
        return *character;
    }
    return item.GetRight();
}

} // namespace

void GuiControllerBuyRentedItemConfirmationPopUp::CustomInit() {
    GuiControllerWithAnalytics::CustomInit();
    GuiControllersComponentContainer& inner = CreateDefaultInnerController();
    Subscriptions().Redispatch(Clicked("closeButton").OnEvent, OnBackClick);
    Subscriptions().Redispatch(Button(inner, "buyItemButton").OnClick, OnBuyItemClick);
    Subscriptions().Redispatch(Button(inner, "buySubscriptionButton").OnClick, OnBuySubscriptionClick);
    _hasSubscription = &ViewModel().Bool("hasSubscription");
    _price = &ViewModel().Text("price");
    _currencyIcon = &ViewModel().Image("currencyIcon");
    _hasEnoughCurrency = &ViewModel().Bool("hasEnoughCurrency");
    _isCharacter = &ViewModel().Bool("isCharacter");
    _weapon = &inner.Registry<GuiControllerHangarWeaponItem<Model::ItemId>>("weapon");
    _character = &inner.Registry<GuiControllerHangarCharacter<Model::ItemId>>("character");
    // Fetched once here because SetPrice looks up the icon of its currency in it; SetPrice
    // therefore needs CustomInit to have run.
    _currencyIcons =
        &Resources()
             .GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
             .Value();
    SetWindowName("buy_rented_item_pop_up");
}

// Only the card that matches the flag is filled; the weapon's card keeps whatever it held.
// InitWeapon does the reverse.
void GuiControllerBuyRentedItemConfirmationPopUp::InitCharacter(const Model::Character& character) {
    _isCharacter->Value.Set(true);
    _character->Sync(character);
}

void GuiControllerBuyRentedItemConfirmationPopUp::InitWeapon(const Model::Weapon& weapon) {
    _isCharacter->Value.Set(false);
    _weapon->ToHasWeaponState(weapon);
}

// `hasEnoughCurrency` only changes what is shown. What a click on buying does is decided by the
// controller's own listener.
void GuiControllerBuyRentedItemConfirmationPopUp::SetPrice(const Model::Price& price, bool hasEnoughCurrency) {
    _price->Text.Set(NumbersFormatter::ToStringWithSpaces(price.Amount));
    _currencyIcon->Img.Set(_currencyIcons->Get(price.Currency));
    _hasEnoughCurrency->Value.Set(hasEnoughCurrency);
}

RentedItemPurchaseController::RentedItemPurchaseController(IPlayerManagerHighLevel& playerManager,
                                                           std::unique_ptr<IProcessAggregator> processAggregator,
                                                           IGuiManager& guiManager, LobbyFsm& lobbyFsm)
    : _playerManager(playerManager), _processAggregator(std::move(processAggregator)), _guiManager(guiManager),
      _lobbyFsm(lobbyFsm) {}

// Requirements of other kinds are skipped, and the order of the entries decides between several
// prices: with another kind first, then 500, then 900, the result is 500. Without a price the
// result is empty, and ShowPurchaseConfirmation then opens nothing.
Maybe<Model::Price> RentedItemPurchaseController::GetPrice(const RentedItem& item) {
    for (const Model::Requirement& requirement : ItemOf(item).Description().Requirements().Entries) {
        if (const auto* price = std::get_if<Model::PriceRequirement>(&requirement)) {
            return price->Value;
        }
    }
    return {};
}

Model::BuyRentedItemCommand RentedItemPurchaseController::CreateCommand(const RentedItem& item) {
    return Model::BuyRentedItemCommand::Create(ItemOf(item));
}

void RentedItemPurchaseController::ShowPurchaseConfirmation(RentedItem item,
                                                            std::function<void()> onPurchaseCompleted) {
    // Has to come before the assignments below: a second call would otherwise swap the item and
    // action under the open pop-up and add a second set of listeners.
    if (_dialog) {
        return;
    }
    _onPurchaseCompleted = std::move(onPurchaseCompleted);
    // Kept as a member because the purchase routine needs the item after this call has returned.
    _item = item;
    const Maybe<Model::Price> price = GetPrice(item);
    if (!price) {
        Log.Error("Can't find price for item `{0}`", ItemOf(item).Id().ToString());
        return;
    }
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerBuyRentedItemConfirmationPopUp>(
        _guiManager, GuiMap::BuyRentedItemConfirmationPopUp);
    if (const Model::Character* character = item.TryGetLeft()) {
        _dialog->InitCharacter(*character);
    } else {
        _dialog->InitWeapon(item.GetRight());
    }
    // One value feeds both the view and the click listener, so the price shown as affordable and
    // the action behind the button cannot disagree.
    const bool canAfford = _playerManager.Wallet().CanAfford(*price);
    _dialog->SetPrice(*price, canAfford);
    _dialog->SetHasSubscription(PlayerManagerExtensions::HasActiveSubscription(_playerManager));

    _subscribeAggregator.ListenEvent(_dialog->OnBuySubscriptionClick, [this] {
        ToState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::ItemBuyBackPopUp());
    });
    _subscribeAggregator.ListenEvent(_dialog->OnBuyItemClick, [this, canAfford] {
        if (canAfford) {
            BuyRentedCharacter();
        } else {
            ToState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::ItemBuyBackPopUp());
        }
    });
    _subscribeAggregator.ListenEvent(_dialog->OnBackClick, [this] { CloseDialog(); });
}

void RentedItemPurchaseController::CloseDialog() {
    // The member is emptied before Close runs, so a call that comes back here during closing finds
    // no pop-up and does not close it twice.
    if (_dialog) {
        std::exchange(_dialog, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
    // Closing while a command is still running leaves `_buyProcess` alone, but the routine then
    // finds no action to run when the command ends.
    _onPurchaseCompleted = nullptr;
}

void RentedItemPurchaseController::ToState(LobbyStateId id, std::shared_ptr<const ShopOpenerInfo> info) {
    // Closes first, so that neither the pop-up nor its listeners are carried into the next lobby
    // state.
    CloseDialog();
    _lobbyFsm.ToState(id, std::move(info));
}

void RentedItemPurchaseController::BuyRentedCharacter() {
    // The handle stays set while the command runs, so further clicks on buying do not send a
    // second command.
    if (!_buyProcess) {
        _buyProcess = _processAggregator->Register(BuyRentedCharacterProcess());
    }
}

// A refusal is shown by the facade; the caller's action refreshes its screen either way.
Routine RentedItemPurchaseController::BuyRentedCharacterProcess() {
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(CreateCommand(*_item)));
    // Cleared as soon as the command has ended, before the caller's action runs, so that a new
    // purchase can be started from then on.
    _buyProcess = nullptr;
    // Works on a copy because the action may itself lead to CloseDialog, which empties the member
    // and would destroy the function while it runs.
    if (const std::function<void()> completed = _onPurchaseCompleted) {
        completed();
    }
    CloseDialog();
}

} // namespace Qel::Lumo::Client
