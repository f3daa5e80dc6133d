/*
 * Shows currency balances as rows of a widget and formats reward amounts as text.
 * CurrenciesViewService creates its own widget when it has none and rebuilds the rows from the
 * live wallet on each player state change, or from a wallet cache that the caller gives. Clicks
 * travel the other way: a row's add button raises the widget's event with its currency, and the
 * service passes that on as its own. CustomInit must run before rows or buttons are set, as it
 * looks up the components they use.
 */
#include "client/screens/currencies.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

void GuiControllerCurrencies::CustomInit() {
    _rebuildLayout = &ViewModel().Bool("rebuildLayout");
    _hasSettingsButton = &ViewModel().Bool("hasSettingsButton");
    _hasSettingsPlace = &ViewModel().Bool("hasSettingsPlace");
    Subscriptions().Redispatch(ViewModel().Clicked("settingsButton").OnEvent, OnSettingsButtonClicked);
    _rows = &ViewModel().Container("container");
    _hasAddButton = &ViewModel().Bool("hasAddButton");
    _icons = Resources().GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath,
                                                         ResourcesContextsMap::CommonUi);
    _showAnimation = &ViewModel().RichAnimation("showAnimation");
    _hideAnimation = &ViewModel().RichAnimation("hideAnimation");
}

void GuiControllerCurrencies::SetAddButtonState(bool isVisible) {
    // The flag is kept on the widget as well as in each row, because Add reads it for rows made
    // later.
    _hasAddButton->Value.Set(isVisible);
    for (const auto& [name, row] : _rows->Model) {
        row->Get<ModelComponentBool>("hasAddButton").Value.Set(isVisible);
    }
}

void GuiControllerCurrencies::ClearCurrencies() {
    _rows->Model.Clear();
    // Each Add subscribes to its row's button, so dropping these here keeps subscriptions from
    // piling up over rebuilds. The settings button uses another aggregator and stays connected.
    _currencySubscriber.Unsubscribe();
}

void GuiControllerCurrencies::Add(const Engine::Currency& currency, int amount) {
    const auto& description = _icons.Value().GetDescription(currency);
    const auto row = std::make_shared<ModelsComponentContainer>();
    row->Text("amount", NumbersFormatter::ToStringWithSpaces(amount));
    row->Image("icon", description.icon);
    row->Color("color", description.color);
    row->Bool("hasAddButton", _hasAddButton->Value.Value());
    row->RichAnimation("animation");
    _currencySubscriber.RedispatchWithArg(row->Clicked("addButton").OnEvent, OnAddButtonClicked, currency);
    // The name is the key by which AnimateGetCurrency finds the row again, so a list should name a
    // currency only once.
    _rows->Model.Add(currency.Name(), row);
}

Routine GuiControllerCurrencies::AnimateShow() {
    co_yield _showAnimation->Play();
    _isShowed = true;
}

// The currency is taken by value, since the coroutine may outlive the caller's argument. Without a
// row for it the sound is still sent, and the routine yields one frame instead of an animation.
Routine GuiControllerCurrencies::AnimateGetCurrency(Engine::Currency currency) {
    _soundService->SendUISoundEvent(UISoundEventTypes::CurrencySmall);
    if (const SharedModels row = _rows->Model.GetSafe(currency.Name())) {
        co_yield row->Get<ModelComponentRichAnimation>("animation").Play();
    } else {
        co_yield NextFrame;
    }
}

CurrencyList CurrencyWidgetShowOptions::DefaultList() {
    return {Model::Currencies::Hard, Model::Currencies::Soft};
}

void CurrenciesViewService::Show(CurrencyWidgetShowOptions options) {
    _lastShowOptions = std::move(options);
    // A further Show on an existing widget skips this block, so its events are not subscribed
    // twice; only the buttons and rows are refreshed.
    if (!_view) {
        _view = GuiManagerCompanion::CreateDialog<GuiControllerCurrencies>(
            _guiManager, GuiMap::Currencies, ShowDialogOptions(_lastShowOptions.Layer, false, false));
        _subscriptions.Redispatch(_view->OnAddButtonClicked, OnAddCurrenciesClicked);
        _subscriptions.Redispatch(_view->OnSettingsButtonClicked, OnSettingsClicked);
        _subscriptions.ListenEvent(_playerManager.OnPlayerStateChanged(),
                                   [this] { UpdateCurrenciesFromWalletCache({}); });
    }
    UpdateWidget(*_view, _lastShowOptions);
}

void CurrenciesViewService::Close() {
    // Unsubscribed first, so that a player state change during closing does not refill the widget.
    _subscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_view);
}

void CurrenciesViewService::UpdateCurrenciesFromWalletCache(const Maybe<WalletCache>& walletCache) const {
    if (_view) {
        UpdateCurrenciesFromWalletCache(*_view, _lastShowOptions.Currencies, walletCache);
    }
}

void CurrenciesViewService::UpdateWidget(GuiControllerCurrencies& widget,
                                         const CurrencyWidgetShowOptions& options) const {
    widget.SetAddButtonState(options.ShowAddButton);
    widget.SetSettingsButtonState(options.ShowSettingsButton, options.KeepSettingsPlace);
    UpdateCurrenciesFromWalletCache(widget, options.Currencies, {});
}

void CurrenciesViewService::UpdateCurrenciesFromWalletCache(GuiControllerCurrencies& widget,
                                                            const CurrencyList& currencies,
                                                            const Maybe<WalletCache>& walletCache) const {
    widget.ClearCurrencies();
    for (const Engine::Currency& currency : currencies) {
        // A given cache wins over the live wallet, even where the two differ.
        widget.Add(currency, walletCache ? walletCache->Get(currency) : _playerManager.Wallet().Get(currency));
    }
    widget.RebuildLayout();
}

std::string AmountRewardResolver::Amount(const Model::RewardThing& thing, const ILocalizationManager& localization) {
    return std::visit(
        [&](const auto& reward) -> std::string {
            // The first field that the reward type has decides, at compile time, in the order
            // Amount, Days, Duration. A type with both Amount and Duration would show the amount,
            // and 7 days give a bare "7" without a unit.
            if constexpr (requires { reward.Amount; }) {
                // In the groups of the reward screen's card, which shows the same amount once the quest is claimed.
                return NumbersFormatter::ToStringWithSpaces(reward.Amount);
            } else if constexpr (requires { reward.Days; }) {
                return ToText(reward.Days);
            } else if constexpr (requires { reward.Duration; }) {
                return LocalizationExtensions::GetTimerText(localization, reward.Duration);
            } else {
                return "0";
            }
        },
        thing);
}

} // namespace Qel::Lumo::Client
