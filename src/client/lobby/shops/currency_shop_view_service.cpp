/*
 * Runs the currency shop's screen from opening to purchase. Show creates the dialog, picks the
 * page and subscribes; after that a page switch or a change of the player's state goes through
 * Sync, which refills both lists. A click on a soft pack stores the pack and opens a confirmation
 * pop-up, whose answer closes the pop-up and then registers the buying routine or turns to the
 * hard page. The pop-up has a subscriber of its own, so it can go while the screen keeps
 * listening. Close undoes what Show set up.
 */
#include "client/lobby/shops/currency_shop_view_service.h"

#include "client/core/localization/localization_extensions.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/player_facade.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

/// The currency of the pack's first thing, which gives the pack its picture.
Maybe<Engine::Currency> GivenCurrency(const Model::RewardsContainer& container) {
    // Both levels are checked first, because front() on an empty vector is undefined.
    if (container.Groups.empty() || container.Groups.front().Entries.empty()) {
        return {};
    }
    // get_if gives null for a thing of another kind, so a pack that starts with something else
    // yields no currency, even when one follows later in the group.
    if (const auto* currency =
            std::get_if<Model::RewardThingCurrency>(&container.Groups.front().Entries.front().Thing)) {
        return currency->Currency;
    }
    return {};
}

} // namespace

// The services taken by reference must outlive this object, since Close and the subscriptions use
// them for as long as it lives.
CurrencyShopViewService::CurrencyShopViewService(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                                                 std::unique_ptr<IProcessAggregator> processAggregator,
                                                 CurrenciesViewService& currenciesView,
                                                 ILocalizationManager& localizationManager, ISoundService& soundService,
                                                 std::shared_ptr<IResourcesAggregator> resourcesAggregator)
    : _guiManager(guiManager), _playerManager(playerManager), _processAggregator(std::move(processAggregator)),
      _currenciesView(currenciesView), _localizationManager(localizationManager), _soundService(soundService),
      _resourcesAggregator(std::move(resourcesAggregator)) {}

// The order matters: the widget's old options are read before Sync closes and reopens that widget,
// and the icon settings are loaded before Sync dereferences them.
void CurrencyShopViewService::Show(const Engine::Currency& startCurrency, bool hasTabs, Action<> onClose) {
    if (_screen) {
        return;
    }
    _isFullShop = hasTabs;
    _initialCurrency = startCurrency;
    _onClose = std::move(onClose);
    _lastCurrencyWidgetState =
        _currenciesView.IsViewCreated() ? Maybe(_currenciesView.LastShowOptions()) : Maybe<CurrencyWidgetShowOptions>();

    // A whole screen, which covers a dialog that it is opened from, such as the offers.
    ShowDialogOptions options = ShowDialogOptions::DefaultDialogOption;
    options.Mode = ShowDialogMode::HidePrevious;
    _screen = GuiManagerCompanion::CreateDialog<GuiControllerCurrencyShop>(_guiManager, GuiMap::CurrencyShop, options);
    _screen->SetTabsState(hasTabs);
    // A bare pointer into the loaded asset, used until Close releases the asset holders and clears
    // it.
    _currencySettings =
        &_resourcesAggregator
             ->GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
             .Value();
    if (startCurrency == Model::Currencies::Soft) {
        _isSoftPacks = true;
    } else if (startCurrency == Model::Currencies::Hard) {
        _isSoftPacks = false;
    }
    Sync();

    _subscribeAggregator.ListenEvent(_screen->OnBackClick, [this] { OnBackClick(); });
    _subscribeAggregator.ListenEvent(
        _screen->SoftPackController().OnClickEvent,
        [this](const GameEventSimpleArg<Model::CurrencyShopSoftPackEntry>& pack) { HandleClickSoftPack(pack.Value); });
    _subscribeAggregator.ListenEvent(_screen->HardPackController().OnClickEvent, [this] { HandleClickHardPack(); });
    _subscribeAggregator.ListenEvent(_screen->OnHardPackClicked, [this] { SelectPacks(false); });
    _subscribeAggregator.ListenEvent(_screen->OnSoftPackClicked, [this] { SelectPacks(true); });
    _subscribeAggregator.ListenEvent(_playerManager.OnPlayerStateChanged(), [this] { Sync(); });
}

void CurrencyShopViewService::Sync() {
    // SelectPacks is public and may come while the shop is closed; then only the page flag
    // changes, and the next Show may start from it.
    if (!_screen) {
        return;
    }
    const Model::CurrencyShopDescription& description =
        _playerManager.PlayerState().Config.Value->CurrencyShopDescription;
    _screen->SetSoftCurrencySelected(_isSoftPacks);
    _screen->SoftPackController().Sync(description, *_currencySettings, _playerManager.Wallet());
    _screen->HardPackController().Sync(description, *_currencySettings);
    // The widget is reopened on the layer above dialogs, because the shop is itself a dialog.
    _currenciesView.Close();
    _currenciesView.Show({.Layer = UILayers::PostDialog});
}

// Can be called with nothing open, as Dispose may do: the currency widget is touched only when a
// screen exists. It does not run _onClose, which belongs to the back button alone.
void CurrencyShopViewService::Close() {
    ClosePurchaseConfirmationScreen();
    _subscribeAggregator.Unsubscribe();
    if (_screen) {
        _currenciesView.Close();
        // Without a saved state the widget was not on screen before the shop, so it stays closed.
        if (_lastCurrencyWidgetState) {
            _currenciesView.Show(*_lastCurrencyWidgetState);
        }
    }
    _resourcesAggregator->ReleaseAllAssetHolders();
    _currencySettings = nullptr;
    if (_screen) {
        // The exchange empties _screen before the dialog closes, so whatever runs during the
        // closing already finds IsOpen false.
        std::exchange(_screen, nullptr)->Close();
    }
}

void CurrencyShopViewService::SelectPacks(bool isSoft) {
    // A click on the page already shown is ignored, which spares a refill that would replace all
    // cards.
    if (isSoft != _isSoftPacks) {
        _isSoftPacks = isSoft;
        Sync();
    }
}

// Without tabs, a shop that was opened on the soft page for a missing price comes back there before it closes.
void CurrencyShopViewService::OnBackClick() {
    // For example, a shop opened for soft currency turns to the hard page through the pop-up. The
    // first back returns to the soft page, and the second finds _isSoftPacks true and closes.
    if (!_isFullShop && !_isSoftPacks && _initialCurrency == Model::Currencies::Soft) {
        SelectPacks(true);
        return;
    }
    Close();
    // Called after Close, so the callback finds the shop already closed.
    if (_onClose) {
        _onClose();
    }
}

void CurrencyShopViewService::HandleClickSoftPack(const Model::CurrencyShopSoftPackEntry& pack) {
    // Kept by value, because a Sync may replace the clicked card while the pop-up waits.
    // Cancelling leaves it set, and the next click overwrites it.
    _selectedSoftPack = pack;
    CreateSoftPackPurchaseConfirmationScreen(pack);
}

// The store's packs are for real money, which this game does not take.
void CurrencyShopViewService::HandleClickHardPack() {
    GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "currency_shop_store_title",
                                                 "currency_shop_store_unavailable_message", "common_close");
}

void CurrencyShopViewService::CreateSoftPackPurchaseConfirmationScreen(const Model::CurrencyShopSoftPackEntry& pack) {
    // Closing an earlier pop-up first keeps at most one open and drops its subscriptions.
    ClosePurchaseConfirmationScreen();
    _purchaseConfirmationScreen = GuiManagerCompanion::CreateDialog<GuiControllerPurchaseConfirmationPopUp>(
        _guiManager, GuiMap::ItemPurchaseConfirmationPopUp, ShowDialogOptions::DefaultDialogOption);
    const Engine::Currency& currency = pack.Price.Currency;
    // The picture is that of the currency given, or of the price's currency when the pack does not
    // start with one. If the settings know neither look, the sprite stays empty.
    const Maybe<CurrencyIconsSettings::CurrencyDescription> look =
        _currencySettings->TryGetDescription(GivenCurrency(pack.RewardsContainer).GetOrElse(currency));
    _purchaseConfirmationScreen->SetItem(pack.Id, pack.Price,
                                         _localizationManager.GetTranslate("currency_pack_" + pack.Id),
                                         look ? look->icon : Sprite(), _currencySettings->GetDescription(currency));
    // A balance equal to the price is enough: 100 covers a price of 100, 99 does not.
    _purchaseConfirmationScreen->SetIsEnoughCurrency(_playerManager.Wallet().Get(currency) >= pack.Price.Amount);
    _purchaseConfirmationScreen->SetNotEnoughCurrencyText(
        LocalizationExtensions::GetNotEnoughCurrencyText(_localizationManager, currency));
    _purchaseConfirmationSubscriber.ListenEvent(_purchaseConfirmationScreen->OnCancelClicked,
                                                [this] { ClosePurchaseConfirmationScreen(); });
    _purchaseConfirmationSubscriber.ListenEvent(_purchaseConfirmationScreen->OnPurchaseClicked,
                                                [this] { OnConfirmTokenPurchase(); });
    _purchaseConfirmationSubscriber.ListenEvent(_purchaseConfirmationScreen->OnGetCurrencyClicked,
                                                [this] { OnGetCurrencyClicked(); });
}

void CurrencyShopViewService::OnConfirmTokenPurchase() {
    ClosePurchaseConfirmationScreen();
    _processAggregator->Register(BuySoftPack());
}

// Sets the page directly and refreshes even if it was already the hard one, unlike SelectPacks.
void CurrencyShopViewService::OnGetCurrencyClicked() {
    ClosePurchaseConfirmationScreen();
    _isSoftPacks = false;
    Sync();
}

void CurrencyShopViewService::ClosePurchaseConfirmationScreen() {
    // Unsubscribing first keeps events raised during the closing from coming back here. With no
    // pop-up open, the call changes nothing on screen.
    _purchaseConfirmationSubscriber.Unsubscribe();
    if (_purchaseConfirmationScreen) {
        std::exchange(_purchaseConfirmationScreen, nullptr)->Close();
    }
}

// The facade shows a refusal; the new balances reach the screen through the player's change. Only a pack that
// arrived sounds like one.
Routine CurrencyShopViewService::BuySoftPack() {
    // HandleClickSoftPack must have stored a pack before the routine runs.
    if (!_selectedSoftPack) {
        throw ArgumentNullException("_selectedSoftPack is null");
    }
    const Task<SharedPlayer> task =
        _playerManager.ExecuteCommand(Model::BuyCurrencyPackCommandV1::Create(_selectedSoftPack->Id), false, false);
    co_yield WaitWithRoutine(task);
    _selectedSoftPack = {};
    if (task.IsCompletedSuccessfully()) {
        _soundService.SendUISoundEvent(UISoundEventTypes::CurrencyReceived);
    }
}

} // namespace Qel::Lumo::Client
