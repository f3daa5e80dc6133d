#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/wallet_cache.h"
#include "meta_model/economy/reward_things.h"
#include "shared/foundation/resource_handles.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

class IGuiManager;

using CurrencyEvent = GameEvent<GameEventSimpleArg<Engine::Currency>>;
using CurrencyList = std::vector<Engine::Currency>;

/// The player's balances, one row a currency: a small screen of its own, or part of another.
class GuiControllerCurrencies final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetAddButtonState(bool isVisible);
    /// Without the button, `keepsPlace` leaves its place empty, so that the row lies where one with the button does.
    void SetSettingsButtonState(bool isVisible, bool keepsPlace = false) {
        _hasSettingsButton->Value.Set(isVisible);
        _hasSettingsPlace->Value.Set(isVisible || keepsPlace);
    }
    void ClearCurrencies();
    /// Throws for a currency without an icon.
    void Add(const Engine::Currency& currency, int amount);
    void RebuildLayout() { _rebuildLayout->Value.Set(true); }

    Routine AnimateShow();
    Routine AnimateHide() { return _hideAnimation->Play(); }
    Routine AnimateGetCurrency(Engine::Currency currency);
    /// Whether `AnimateShow` has ever finished.
    bool IsShowed() const { return _isShowed; }

    CurrencyEvent OnAddButtonClicked;
    GameEvent<> OnSettingsButtonClicked;

private:
    void Inject(DiContainer& container) override { container.Fill(_soundService); }
    void CustomInit() override;
    void CustomUninit() override { _currencySubscriber.Unsubscribe(); }

    ISoundService* _soundService = nullptr;
    SubscribeAggregator _currencySubscriber;
    ResourceRequestHandle<CurrencyIconsSettings> _icons;
    ModelComponentDictionaryComponentsContainer* _rows = nullptr;
    ModelComponentBool* _rebuildLayout = nullptr;
    ModelComponentBool* _hasSettingsButton = nullptr;
    ModelComponentBool* _hasSettingsPlace = nullptr;
    ModelComponentBool* _hasAddButton = nullptr;
    ModelComponentRichAnimation* _showAnimation = nullptr;
    ModelComponentRichAnimation* _hideAnimation = nullptr;
    bool _isShowed = false;
};

/// By default the hard and the soft currency, just above the screen.
struct CurrencyWidgetShowOptions {
    static CurrencyList DefaultList();

    CurrencyList Currencies = DefaultList();
    UILayers Layer = UILayers::PostScreen;
    bool ShowAddButton = false;
    bool ShowSettingsButton = false;
    /// Without the settings button, its place stays empty: the balances then lie over a row that shows it.
    bool KeepSettingsPlace = false;
};

/// Opens the one free-standing currencies widget and keeps it up to date, and fills those inside other screens.
class CurrenciesViewService {
public:
    CurrenciesViewService(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager)
        : _guiManager(guiManager), _playerManager(playerManager) {}

    bool IsViewCreated() const { return _view != nullptr; }
    /// Kept past `Close`, so that a screen can put back the widget that it replaced.
    const CurrencyWidgetShowOptions& LastShowOptions() const { return _lastShowOptions; }
    /// An open widget stays on its layer.
    void Show(CurrencyWidgetShowOptions options = {});
    void Close();
    /// For the open widget. Without a cache it shows the live wallet.
    void UpdateCurrenciesFromWalletCache(const Maybe<WalletCache>& walletCache) const;

    void UpdateWidget(GuiControllerCurrencies& widget, const CurrencyWidgetShowOptions& options) const;
    void UpdateCurrenciesFromWalletCache(GuiControllerCurrencies& widget, const CurrencyList& currencies,
                                         const Maybe<WalletCache>& walletCache) const;

    // Each is empty while no widget is open.
    Routine AnimateShow() const { return _view ? _view->AnimateShow() : Routine(); }
    Routine AnimateHide() const { return _view ? _view->AnimateHide() : Routine(); }
    Routine AnimateCurrency(Engine::Currency currency) const {
        return _view ? _view->AnimateGetCurrency(std::move(currency)) : Routine();
    }

    CurrencyEvent OnAddCurrenciesClicked;
    GameEvent<> OnSettingsClicked;

private:
    IGuiManager& _guiManager;
    IPlayerManagerHighLevel& _playerManager;
    SubscribeAggregator _subscriptions;
    std::shared_ptr<GuiControllerCurrencies> _view;
    CurrencyWidgetShowOptions _lastShowOptions;
};

namespace AmountRewardResolver {

/// The amount shown beside a reward; "0" for one that has none.
std::string Amount(const Model::RewardThing& thing, const ILocalizationManager& localization);

} // namespace AmountRewardResolver

} // namespace Qel::Lumo::Client
