/*
 * Fills the purchase confirmation view and turns its clicks into events; it neither checks the
 * wallet nor spends anything. Injection and CustomInit must both come before the setters, which
 * write through the components bound there and, for translated texts, through the injected
 * localization manager. SetItem also stores the price's currency, which a later click on
 * "getCurrencyButton" sends out.
 */
#include "client/lobby/shops/purchase_confirmation_pop_up.h"

#include "client/core/localization/localization_manager.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

void GuiControllerPurchaseConfirmationPopUp::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    auto& currencies = ViewModel().SubContainer("currencyWidget");
    _controllerCurrencies = CreateInnerController<GuiControllerCurrencies>(currencies.ComponentContainer.Value());
    _buyButtonHighlight = &ViewModel().Bool("buyButtonHighlight");

    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("cancelButton").OnClick, OnCancelClicked);
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("purchaseButton").OnClick, OnPurchaseClicked);
    // Not a plain redispatch, since this click carries no currency: the handler adds `_currency`,
    // read at the click and not when the listener is set up.
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("getCurrencyButton").OnClick,
                                [this] { OnGetCurrencyClicked.Dispatch(this, _currency); });
    // The add button of the currency widget ends in the same event, so a caller handles both ways
    // to more currency in one place.
    Subscriptions().Redispatch(_controllerCurrencies->OnAddButtonClicked, OnGetCurrencyClicked);

    _itemName = &ViewModel().Text("itemName");
    _itemIcon = &ViewModel().Image("itemIcon");
    _price = &ViewModel().Text("price");
    _currencyIcon = &ViewModel().Image("currencyIcon");
    _currencyIconWithoutColor = &ViewModel().Image("currencyIconWithoutColor");
    _currencyColor = &ViewModel().Color("currencyColor");
    _notEnoughCurrencyText = &ViewModel().Text("notEnoughCurrencyText");
    _hasEnoughCurrency = &ViewModel().Bool("hasEnoughCurrency");
    _buyButtonText = &ViewModel().Text("buyButtonText");
    // A starting caption that callers may replace. It has to follow the binding of
    // `_buyButtonText`, which it writes to.
    SetBuyButtonKey("item_to_purchase_pop_up_exchange_button");
    _itemId = &ViewModel().Text("itemId");
    _isOwned = &ViewModel().Bool("isOwned");
    _ownedCount = &ViewModel().Text("ownedCount");
}

void GuiControllerPurchaseConfirmationPopUp::SetItem(const std::string& itemId, const Model::Price& price,
                                                     const std::string& name, const Sprite& icon,
                                                     const CurrencyIconsSettings::CurrencyDescription& description) {
    _itemId->Text.Set(itemId);
    _itemName->Text.Set(name);
    _itemIcon->Img.Set(icon);
    _price->Text.Set(NumbersFormatter::ToStringWithSpaces(price.Amount));
    _currencyIcon->Img.Set(description.icon);
    _currencyIconWithoutColor->Img.Set(description.icon);
    _currencyColor->Value.Set(description.color);
    _currency = price.Currency;
}

void GuiControllerPurchaseConfirmationPopUp::SetOwnedCount(int owned) {
    // With 3 owned the flag is true and the text is built with 3; with 0 the text is still set,
    // and only the flag tells the view that there is nothing to show.
    _isOwned->Value.Set(owned > 0);
    _ownedCount->Text.Set(_localizationManager->GetTranslate("item_to_purchase_pop_up_owned", owned));
}

void GuiControllerPurchaseConfirmationPopUp::SetBuyButtonKey(const std::string& localizationKey) {
    _buyButtonText->Text.Set(_localizationManager->GetTranslate(localizationKey));
}

} // namespace Qel::Lumo::Client
