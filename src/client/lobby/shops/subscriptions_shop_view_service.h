#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/shops/subscriptions_shop.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

class CurrencyShopViewService;

/// The one way to the subscriptions shop, for its state and for the offers that open it over another screen. It
/// holds at most one screen. A switch of the configuration can close the shop: then an error pop-up opens instead.
/// Subscriptions are sold by the platform's store, which this game does not reach: a buy click says so.
class SubscriptionsShopViewService final : public IDisposable {
public:
    SubscriptionsShopViewService(IPlayerManagerHighLevel& playerManager, CurrenciesViewService& currenciesViewService,
                                 std::unique_ptr<IProcessAggregator> processAggregator, IGuiManager& guiManager,
                                 CurrencyShopViewService& currencyShopViewService);

    /// `onClose` runs after the player left the shop by its back button. Does nothing while the shop is open.
    void Show(Action<> onClose = {});
    void Close();
    void Dispose() override { Close(); }
    /// Refills the open screen from the player as it is now.
    void UpdateScreenContent();

    bool IsOpen() const { return _screen != nullptr; }
    GuiControllerSubscriptionsShopScreen* Screen() const { return _screen.get(); }

private:
    void HandleBuyClick();

    IPlayerManagerHighLevel& _playerManager;
    SubscribeAggregator _subscribeAggregator;
    CurrenciesViewService& _currenciesViewService;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    IGuiManager& _guiManager;
    CurrencyShopViewService& _currencyShopViewService;
    std::shared_ptr<GuiControllerSubscriptionsShopScreen> _screen;
    std::vector<Model::SubscriptionsShop::Entry> _entries;
    Maybe<CurrencyWidgetShowOptions> _lastCurrencyWidgetState;
};

} // namespace Qel::Lumo::Client
