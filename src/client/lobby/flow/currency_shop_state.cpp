/*
 * Ties the shop's view service to the life of the state: entry shows the shop with a callback for
 * its closing, and exit closes the view.
 */
#include "client/lobby/flow/currency_shop_state.h"

#include "client/lobby/shops/currency_shop_view_service.h"

namespace Qel::Lumo::Client {

CurrencyShopState::CurrencyShopState(ApplicationContainer& app, DiContainer& lobby)
    : BaseShopState(app, lobby), _shopViewService(lobby.Resolve<CurrencyShopViewService>()) {}

void CurrencyShopState::CustomEnter() {
    _shopViewService.Show(StartCurrency(), true, [this] { OnCloseShop(); });
}

void CurrencyShopState::CustomExit() {
    _shopViewService.Close();
}

} // namespace Qel::Lumo::Client
