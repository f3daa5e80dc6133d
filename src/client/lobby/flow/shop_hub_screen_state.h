#pragma once

#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/shops/shop_opener_info.h"

namespace Qel::Lumo::Client {

class GuiControllerShopHub;
class ILobbyMenuStates;
class ILobbyPlayerPanel;

/// The shop hub: the way to the three shops and the armory, under the lobby menu and beside the player panel and
/// the balances, whose add button leads to the currency shop.
class ShopHubScreenState final : public BaseLobbyState {
public:
    ShopHubScreenState(ApplicationContainer& app, DiContainer& lobby);

    GuiControllerShopHub* HubScreen() const { return _hubScreen.get(); }

private:
    void CustomEnter() override;
    void CustomExit() override;

    void ToShop(LobbyStateId shop) const { ToStateIfRegistered(shop, ShopOpenerInfo::ShopsHub()); }
    void ToStateIfRegistered(LobbyStateId id, ShopOpenerData opener = nullptr) const;
    void HandleMenuTabChange(const std::string& name) const;
    void UpdateHighlightArmory() const;

    ILobbyMenuStates& _viewLobbyMenuStates;
    ILobbyPlayerPanel& _lobbyPlayerPanel;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerShopHub> _hubScreen;
};

} // namespace Qel::Lumo::Client
