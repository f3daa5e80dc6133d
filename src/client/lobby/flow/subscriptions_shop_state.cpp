/*
 * Shows the subscriptions shop on entry, or an error dialog if the shop is disabled for the
 * player, and closes the shop view on exit.
 */
#include "client/lobby/flow/subscriptions_shop_state.h"

#include "client/gui/dialogs/dialog_routines.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/player_queries.h"

namespace Qel::Lumo::Client {

SubscriptionsShopState::SubscriptionsShopState(ApplicationContainer& app, DiContainer& lobby)
    : BaseShopState(app, lobby), _viewService(lobby.Resolve<SubscriptionsShopViewService>()),
      _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()) {}

void SubscriptionsShopState::CustomEnter() {
    if (PlayerManagerExtensions::IsSubscriptionShopDisabled(_playerManager)) {
        Processes().Register(GuiManagerErrorDialogExtensions::ShowErrorDialog(
            App().GuiManager(), "error_dialog_title", "error_dialog_description", "error_dialog_accept",
            [this] { ChangeState(LobbyStateId::MainScreenState); }));
        // The view service is never shown on this path, yet CustomExit still calls Close on it, so
        // Close has to accept a shop that was not opened.
        return;
    }
    _viewService.Show([this] { ChangeState(LobbyStateId::ShopHubScreenState); });
}

void SubscriptionsShopState::CustomExit() {
    _viewService.Close();
    Processes().UnInit();
}

} // namespace Qel::Lumo::Client
