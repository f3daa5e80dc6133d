/*
 * Passes the clicks of the shop selection view on as events, leaving navigation to the listeners;
 * the highlight accessors work only after CustomInit has bound their flag.
 */
#include "client/lobby/shops/shop_hub.h"

namespace Qel::Lumo::Client {

void GuiControllerShopHub::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("lootBoxesClicked").OnEvent, OnLootBoxesClicked);
    Subscriptions().Redispatch(ViewModel().Clicked("currencyShopClicked").OnEvent, OnCurrencyShopClicked);
    Subscriptions().Redispatch(ViewModel().Clicked("subscriptionsShopClicked").OnEvent, OnSubscriptionsClicked);
    Subscriptions().Redispatch(ViewModel().Clicked("armoryClicked").OnEvent, OnArmoryClicked);
    _highlightArmory = &ViewModel().Bool("highlightArmory");
}

} // namespace Qel::Lumo::Client
