#pragma once

#include "client/lobby/flow/base_shop_state.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class SubscriptionsShopViewService;

/// The subscriptions shop as a screen of the lobby. Back leads to the shop hub; while the configuration has closed
/// the shop, an error pop-up stands in for it and leads to the main screen.
class SubscriptionsShopState final : public BaseShopState {
public:
    SubscriptionsShopState(ApplicationContainer& app, DiContainer& lobby);

private:
    std::string ShopName() const override { return "subscriptions_shop_state"; }
    void CustomEnter() override;
    void CustomExit() override;

    SubscriptionsShopViewService& _viewService;
    IPlayerManagerHighLevel& _playerManager;
};

} // namespace Qel::Lumo::Client
