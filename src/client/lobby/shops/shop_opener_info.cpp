/*
 * Builds the data that a lobby state hands to a shop state, with one factory for each place a shop
 * is opened from. All of them go through Make, so the result is shared and read-only.
 */
#include "client/lobby/shops/shop_opener_info.h"

namespace Qel::Lumo::Client {
namespace {

// Callers that name no currency get the soft one, so a shop opened from the hangar starts with
// Soft.
ShopOpenerData Make(const char* source, const Engine::Currency& currency = Model::Currencies::Soft) {
    return std::make_shared<const ShopOpenerInfo>(ShopOpenerInfo{source, currency});
}

} // namespace

ShopOpenerData ShopOpenerInfo::AddCurrencyButton(const Engine::Currency& currency) {
    // The caller's currency is passed on here, whereas AddTokensButton keeps the default.
    return Make("add_currency_button", currency);
}
ShopOpenerData ShopOpenerInfo::AddTokensButton() {
    return Make("add_tokens_button");
}
ShopOpenerData ShopOpenerInfo::ShopsHub() {
    return Make("shops_hub");
}
ShopOpenerData ShopOpenerInfo::Hangar() {
    return Make("hangar");
}
ShopOpenerData ShopOpenerInfo::Armory() {
    return Make("armory");
}
ShopOpenerData ShopOpenerInfo::MainScreenWidget() {
    return Make("main_screen_widget");
}
ShopOpenerData ShopOpenerInfo::Quests() {
    return Make("quests");
}
ShopOpenerData ShopOpenerInfo::ExpiredSubscriptionPopUp() {
    return Make("expired_subscription_pop_up");
}
ShopOpenerData ShopOpenerInfo::HangarRebuild() {
    return Make("hangar_rebuild");
}
ShopOpenerData ShopOpenerInfo::ItemBuyBackPopUp() {
    return Make("item_buy_back_pop_up");
}
ShopOpenerData ShopOpenerInfo::PurchaseConfirmationPopUpFor(const Engine::Currency& currency) {
    // Shares its source with PurchaseConfirmationPopUp below, so the two differ only in the
    // currency and cannot be told apart by source.
    return Make("purchase_confirmation_pop_up", currency);
}
ShopOpenerData ShopOpenerInfo::PurchaseConfirmationPopUp() {
    return Make("purchase_confirmation_pop_up");
}
ShopOpenerData ShopOpenerInfo::UpgradesScreen() {
    return Make("upgrades_screen");
}

} // namespace Qel::Lumo::Client
