#pragma once

#include "client/lobby/flow/base_shop_state.h"

namespace Qel::Lumo::Client {

class LootBoxesShopViewService;

/// The loot-box shop as a screen of the lobby. Leaving it leads to the hub.
class LootBoxesShopState final : public BaseShopState {
public:
    LootBoxesShopState(ApplicationContainer& app, DiContainer& lobby);

private:
    std::string ShopName() const override { return "loot_boxes_shop"; }
    void CustomEnter() override;
    void CustomExit() override;
    void HandleExit() const { ChangeState(LobbyStateId::ShopHubScreenState); }

    LootBoxesShopViewService& _lootBoxesShopView;
};

} // namespace Qel::Lumo::Client
