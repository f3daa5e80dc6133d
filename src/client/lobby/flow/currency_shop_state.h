#pragma once

#include "client/lobby/flow/base_shop_state.h"

namespace Qel::Lumo::Client {

class CurrencyShopViewService;

/// The full currency shop, with its tabs, on the opener's currency (soft without one). Closing it leads to the hub.
class CurrencyShopState final : public BaseShopState {
public:
    CurrencyShopState(ApplicationContainer& app, DiContainer& lobby);

private:
    std::string ShopName() const override { return "currency_shop"; }
    void CustomEnter() override;
    void CustomExit() override;
    void OnCloseShop() const { ChangeState(LobbyStateId::ShopHubScreenState); }

    CurrencyShopViewService& _shopViewService;
};

} // namespace Qel::Lumo::Client
