/*
 * Ties the loot-box view to the state's lifetime: entering shows it with a callback that changes
 * to the shop hub, and leaving closes it.
 */
#include "client/lobby/flow/loot_boxes_shop_state.h"

#include "client/lobby/shops/loot_boxes_shop_view_service.h"

namespace Qel::Lumo::Client {

LootBoxesShopState::LootBoxesShopState(ApplicationContainer& app, DiContainer& lobby)
    : BaseShopState(app, lobby), _lootBoxesShopView(lobby.Resolve<LootBoxesShopViewService>()) {}

void LootBoxesShopState::CustomEnter() {
    _lootBoxesShopView.Show([this] { HandleExit(); });
}

void LootBoxesShopState::CustomExit() {
    _lootBoxesShopView.Close();
}

} // namespace Qel::Lumo::Client
