#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/shops/currency_shop.h"
#include "client/lobby/shops/purchase_confirmation_pop_up.h"
#include "client/screens/currencies.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

class IResourcesAggregator;

/// Opens and runs the currency shop: the full shop with its tabs for its state, or one page without tabs over the
/// screen of another shop that lacks a currency. A soft pack is bought after the confirmation pop-up; the store's
/// packs are not sold here, and say so.
class CurrencyShopViewService final : public IDisposable {
public:
    CurrencyShopViewService(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                            std::unique_ptr<IProcessAggregator> processAggregator,
                            CurrenciesViewService& currenciesView, ILocalizationManager& localizationManager,
                            ISoundService& soundService, std::shared_ptr<IResourcesAggregator> resourcesAggregator);

    /// Does nothing while the shop is open. The soft currency opens the soft page, the hard one the hard page; any
    /// other keeps the page of the last visit.
    void Show(const Engine::Currency& startCurrency, bool hasTabs, Action<> onClose = {});
    void Close();
    void Dispose() override { Close(); }
    void SelectPacks(bool isSoft);

    bool IsOpen() const { return _screen != nullptr; }
    bool IsSoftPacks() const { return _isSoftPacks; }
    GuiControllerCurrencyShop* Screen() const { return _screen.get(); }
    GuiControllerPurchaseConfirmationPopUp* PurchaseConfirmationScreen() const {
        return _purchaseConfirmationScreen.get();
    }

private:
    void Sync();
    void OnBackClick();
    void HandleClickSoftPack(const Model::CurrencyShopSoftPackEntry& pack);
    void HandleClickHardPack();
    void CreateSoftPackPurchaseConfirmationScreen(const Model::CurrencyShopSoftPackEntry& pack);
    void OnConfirmTokenPurchase();
    void OnGetCurrencyClicked();
    void ClosePurchaseConfirmationScreen();
    Routine BuySoftPack();

    IGuiManager& _guiManager;
    IPlayerManagerHighLevel& _playerManager;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    CurrenciesViewService& _currenciesView;
    ILocalizationManager& _localizationManager;
    ISoundService& _soundService;
    std::shared_ptr<IResourcesAggregator> _resourcesAggregator;
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _purchaseConfirmationSubscriber;
    Maybe<CurrencyWidgetShowOptions> _lastCurrencyWidgetState;
    std::shared_ptr<GuiControllerCurrencyShop> _screen;
    const CurrencyIconsSettings* _currencySettings = nullptr;
    bool _isSoftPacks = false;
    std::shared_ptr<GuiControllerPurchaseConfirmationPopUp> _purchaseConfirmationScreen;
    Maybe<Model::CurrencyShopSoftPackEntry> _selectedSoftPack;
    Action<> _onClose;
    bool _isFullShop = false;
    Engine::Currency _initialCurrency;
};

} // namespace Qel::Lumo::Client
