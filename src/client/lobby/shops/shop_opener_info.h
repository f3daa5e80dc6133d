#pragma once

#include <memory>
#include <string>

#include "meta_model/economy/price.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Where a shop was opened from, for the analytics' "source", and the currency it starts with. Every lobby state
/// that opens a shop state hands one over as the state's data; each member makes a new one.
struct ShopOpenerInfo {
    std::string Source;
    Engine::Currency Currency;

    static std::shared_ptr<const ShopOpenerInfo> AddCurrencyButton(const Engine::Currency& currency);
    static std::shared_ptr<const ShopOpenerInfo> AddTokensButton();
    static std::shared_ptr<const ShopOpenerInfo> ShopsHub();
    static std::shared_ptr<const ShopOpenerInfo> Hangar();
    static std::shared_ptr<const ShopOpenerInfo> Armory();
    static std::shared_ptr<const ShopOpenerInfo> MainScreenWidget();
    static std::shared_ptr<const ShopOpenerInfo> Quests();
    static std::shared_ptr<const ShopOpenerInfo> ExpiredSubscriptionPopUp();
    static std::shared_ptr<const ShopOpenerInfo> HangarRebuild();
    static std::shared_ptr<const ShopOpenerInfo> ItemBuyBackPopUp();
    static std::shared_ptr<const ShopOpenerInfo> PurchaseConfirmationPopUpFor(const Engine::Currency& currency);
    static std::shared_ptr<const ShopOpenerInfo> PurchaseConfirmationPopUp();
    static std::shared_ptr<const ShopOpenerInfo> UpgradesScreen();
};

/// What a shop state receives; none when it was opened without saying from where.
using ShopOpenerData = std::shared_ptr<const ShopOpenerInfo>;

} // namespace Qel::Lumo::Client
