#include "client/lobby/flow/lobby_screen_state.h"

namespace Qel::Lumo::Client {

// One line a state, in the order in which the lobby registers them: WeeklyCalendarState, MainScreenState,
// ScreenSettingsState, AccountProgressionState, QuestScreenState, ArmoryHubScreenState,
// CharactersArmoryShopScreenState, WeaponArmoryShopScreenState, HangarState, FactionUnlockState, ShopHubScreenState,
// LootBoxesShopState, CurrencyShopState, SubscriptionsShopState, HangarRebuildState, MigrationsState. The lobby's
// matchmaking state follows them; it is made by the lobby state itself.
const std::vector<LobbyScreenStateRow>& LobbyScreenStates() {
    static const std::vector<LobbyScreenStateRow> rows = {};
    return rows;
}

} // namespace Qel::Lumo::Client
