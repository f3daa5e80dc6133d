/*
 * Builds the purchase dialog once and rewrites its contents on each Sync. CustomInit creates the
 * wallet widget, the buttons and the named model components, and requests the currency icons, so
 * it has to run before Sync uses them. The currency given to Sync is also kept for the button that
 * asks for more of it.
 */
#include "client/lobby/hangar/buy_auxiliary_item_dialog.h"

#include "client/core/utils/client_utils.h"
#include "client/gui/binding/button.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

void GuiControllerBuyAuxiliaryItemDialog::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    const auto wallet =
        CreateInnerController<GuiControllerCurrencies>(model.SubContainer("currencyWidget").ComponentContainer.Value());
    _currenciesViewService->UpdateWidget(*wallet, {.ShowAddButton = true});
    Subscriptions().Redispatch(wallet->OnAddButtonClicked, OnClickGetCurrency);
    _icons = Resources().GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath,
                                                         ResourcesContextsMap::Lobby);

    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("buttonCancel").OnClick, OnClickCancel);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("buttonPurchase").OnClick, OnClickPurchase);
    // The lambda reads _currency at click time, so it reports the currency of the latest Sync. The
    // wallet's add button feeds the same event with its own argument.
    Subscriptions().ListenEvent(buttons.Registry<GuiComponentButton>("buttonGetCurrency").OnClick,
                                [this] { OnClickGetCurrency.Dispatch(this, _currency); });

    // Sync fetches these components by the same names, so a name changed here must change there
    // too.
    model.Color("currencyColor");
    model.Text("currencyValue");
    model.Image("currencyImage");
    model.Bool("canBuy");
    model.Text("title");
    model.Text("message");
}

void GuiControllerBuyAuxiliaryItemDialog::Sync(bool canBuy, const Engine::Currency& currency, int amount,
                                               std::string_view titleKey, std::string_view messageKey) {
    const auto& description = _icons.Value().GetDescription(currency);
    _currency = currency;

    const ModelsComponentContainer& model = ViewModel();
    model.Get<ModelComponentBool>("canBuy").Value.Set(canBuy);
    // The caller decides canBuy; it is not checked against amount here. False swaps the currency's
    // own colour for the shared NotEnoughColor.
    model.Get<ModelComponentColor>("currencyColor")
        .Value.Set(canBuy ? description.color : _icons.Value().NotEnoughColor);
    model.Get<ModelComponentText>("currencyValue").Text.Set(NumbersFormatter::ToStringWithSpaces(amount));
    model.Get<ModelComponentImage>("currencyImage").Img.Set(description.icon);
    model.Get<ModelComponentText>("title").Text.Set(Localization().GetTranslate(titleKey));
    model.Get<ModelComponentText>("message").Text.Set(Localization().GetTranslate(messageKey));
}

} // namespace Qel::Lumo::Client
