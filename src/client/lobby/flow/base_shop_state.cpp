/*
 * Reports a shop visit on entry and picks the currency the shop starts on, both from the opener's
 * data, which is dropped after the exit.
 */
#include "client/lobby/flow/base_shop_state.h"

#include "meta_model/economy/price.h"

namespace Qel::Lumo::Client {

Engine::Currency BaseShopState::StartCurrency() const {
    if (StateData && !StateData->Currency.IsEmpty()) {
        return StateData->Currency;
    }
    return Model::Currencies::Soft;
}

void BaseShopState::BeforeCustomEnter() {
    BaseLobbyStateWithData::BeforeCustomEnter();
    if (StateData) {
        App()
            .Analytics()
            .CreateEvent("shop_tab_open")
            ->Set("tab", ShopName())
            .Set("source", StateData->Source)
            .Complete();
        App().Analytics().Flush();
    }
}

void BaseShopState::PostCustomExit() {
    BaseLobbyStateWithData::PostCustomExit();
    // Dropped last, so that a later entry without an opener does not reuse this visit's source or
    // currency.
    StateData = nullptr;
}

} // namespace Qel::Lumo::Client
