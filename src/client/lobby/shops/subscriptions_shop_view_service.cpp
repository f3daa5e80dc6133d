/*
 * Opens the subscriptions shop, keeps it up to date and closes it, together with the currency
 * widget shown over it. `Show()` creates the screen, takes the entries from the configuration,
 * fills the cards and only then starts listening. From there on each change of the player's state
 * leads back to `UpdateScreenContent()`, which reuses the same entries with the offers active at
 * that time. `Close()` takes all this down and puts the currency widget back as it was found.
 */
#include "client/lobby/shops/subscriptions_shop_view_service.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/meta/player_queries.h"

namespace Qel::Lumo::Client {

// Only the process aggregator is owned. The other services are held by reference and must outlive
// this one.
SubscriptionsShopViewService::SubscriptionsShopViewService(IPlayerManagerHighLevel& playerManager,
                                                           CurrenciesViewService& currenciesViewService,
                                                           std::unique_ptr<IProcessAggregator> processAggregator,
                                                           IGuiManager& guiManager,
                                                           CurrencyShopViewService& currencyShopViewService)
    : _playerManager(playerManager), _currenciesViewService(currenciesViewService),
      _processAggregator(std::move(processAggregator)), _guiManager(guiManager),
      _currencyShopViewService(currencyShopViewService) {}

void SubscriptionsShopViewService::Show(Action<> onClose) {
    if (PlayerManagerExtensions::IsSubscriptionShopDisabled(_playerManager)) {
        _processAggregator->Register(GuiManagerErrorDialogExtensions::ShowErrorDialog(
            _guiManager, "error_dialog_title", "error_dialog_description", "error_dialog_accept"));
        return;
    }
    // The `onClose` of a repeated call is dropped; the one given at the opening stays in force.
    if (_screen) {
        return;
    }
    _screen = GuiManagerCompanion::CreateScreen<GuiControllerSubscriptionsShopScreen>(_guiManager,
                                                                                      GuiMap::SubscriptionsShopScreen);
    // Taken once per opening, so a configuration that changes while the shop is open shows up only
    // at the next `Show()`.
    _entries = SubscriptionsShopExtensions::GetNonOffersEntries(
        PlayerManagerExtensions::Config(_playerManager).SubscriptionsShop);
    // Needs both `_screen` and `_entries` set: without the screen it returns at once, and with
    // stale entries it would fill the cards from the previous opening.
    UpdateScreenContent();
    // Only the back button leads to `onClose`; a direct `Close()` or `Dispose()` does not run it.
    _subscribeAggregator.ListenEvent(_screen->OnBackClick, [this, onClose = std::move(onClose)] {
        // The close may free this handler, so the action is taken first.
        const Action<> closed = onClose;
        Close();
        if (closed) {
            closed();
        }
    });
    _subscribeAggregator.ListenEvent(_screen->OnBuyClick, [this] { HandleBuyClick(); });
    _subscribeAggregator.ListenEvent(_playerManager.OnPlayerStateChanged(), [this] { UpdateScreenContent(); });

    // Must be read before the `Show()` below, which would replace the options to be restored. It
    // stays empty if the widget was not there, and `Close()` then leaves it closed.
    _lastCurrencyWidgetState = _currenciesViewService.IsViewCreated() ? Maybe(_currenciesViewService.LastShowOptions())
                                                                      : Maybe<CurrencyWidgetShowOptions>();
    _currenciesViewService.Show({.ShowAddButton = true, .ShowSettingsButton = false});
    _subscribeAggregator.ListenEvent(_currenciesViewService.OnAddCurrenciesClicked,
                                     [this](const GameEventSimpleArg<Engine::Currency>& currency) {
                                         _currencyShopViewService.Show(currency.Value, false);
                                     });
}

void SubscriptionsShopViewService::UpdateScreenContent() {
    if (!_screen) {
        return;
    }
    // One moment serves both the choice of active offers and their countdowns.
    const DateTime now = _playerManager.Now();
    _screen->AddCards(_entries, _playerManager.PlayerState().OffersManager.GetActiveOffers(now), now);
}

// The store that would sell them for real money is not part of this game.
void SubscriptionsShopViewService::HandleBuyClick() {
    GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "subscriptions_store_title",
                                                 "subscriptions_store_unavailable_message", "common_close");
}

void SubscriptionsShopViewService::Close() {
    if (_screen) {
        // `_screen` is emptied before the screen closes, so a nested call of `Close()` would not
        // close it twice.
        std::exchange(_screen, nullptr)->Close();
        _currenciesViewService.Close();
        if (const Maybe<CurrencyWidgetShowOptions> previous = std::exchange(_lastCurrencyWidgetState, {})) {
            _currenciesViewService.Show(*previous);
        }
    }
    // Done even without a screen, because `Show()` for a disabled shop registers an error dialog
    // and opens no screen.
    _subscribeAggregator.Unsubscribe();
    _processAggregator->UnInit();
}

} // namespace Qel::Lumo::Client
