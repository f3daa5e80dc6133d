#pragma once

#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/shops/shop_opener_info.h"

namespace Qel::Lumo::Client {

/// A shop of the lobby. It is told where it was opened from, and reports "shop_tab_open" with its name and that
/// source; entered without an opener it reports nothing. The opener is kept for one visit.
class BaseShopState : public BaseLobbyStateWithData<ShopOpenerData> {
protected:
    using BaseLobbyStateWithData::BaseLobbyStateWithData;

    /// The analytics' "tab".
    virtual std::string ShopName() const = 0;

    /// The currency that the opener asked for, or the soft one.
    Engine::Currency StartCurrency() const;

    void BeforeCustomEnter() override;
    void PostCustomExit() override;
};

} // namespace Qel::Lumo::Client
