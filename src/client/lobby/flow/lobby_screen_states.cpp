#include "client/lobby/flow/account_progression_state.h"
#include "client/lobby/flow/armory_hub_screen_state.h"
#include "client/lobby/flow/armory_shop_screen_state.h"
#include "client/lobby/flow/currency_shop_state.h"
#include "client/lobby/flow/faction_unlock_state.h"
#include "client/lobby/flow/hangar_rebuild_state.h"
#include "client/lobby/flow/hangar_state.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/flow/loot_boxes_shop_state.h"
#include "client/lobby/flow/main_screen_state.h"
#include "client/lobby/flow/migrations_state.h"
#include "client/lobby/flow/quest_screen_state.h"
#include "client/lobby/flow/screen_settings_state.h"
#include "client/lobby/flow/shop_hub_screen_state.h"
#include "client/lobby/flow/subscriptions_shop_state.h"
#include "client/lobby/flow/weekly_calendar_state.h"

namespace Qel::Lumo::Client {

// The lobby's screen states in the order of registration, one line a state under the name that marks its place. The
// lobby's matchmaking state follows them; the lobby state makes it itself.
const std::vector<LobbyScreenStateRow>& LobbyScreenStates() {
    // clang-format off
    static const std::vector<LobbyScreenStateRow> rows = {
        // WeeklyCalendarState:
        LobbyScreenState<WeeklyCalendarState>(LobbyStateId::WeeklyCalendarState),
        // MainScreenState:
        LobbyScreenState<MainScreenState>(LobbyStateId::MainScreenState),
        // ScreenSettingsState:
        LobbyScreenState<ScreenSettingsState>(LobbyStateId::ScreenSettingsState),
        // AccountProgressionState:
        LobbyScreenState<AccountProgressionState>(LobbyStateId::AccountProgressionState),
        // QuestScreenState:
        LobbyScreenState<QuestScreenState>(LobbyStateId::QuestScreenState),
        // ArmoryHubScreenState:
        LobbyScreenState<ArmoryHubScreenState>(LobbyStateId::ArmoryHubScreenState),
        // CharactersArmoryShopScreenState:
        LobbyScreenState<CharactersArmoryShopScreenState>(LobbyStateId::CharactersArmoryShopScreenState),
        // WeaponArmoryShopScreenState:
        LobbyScreenState<WeaponArmoryShopScreenState>(LobbyStateId::WeaponArmoryShopScreenState),
        // HangarState:
        LobbyScreenState<HangarState>(LobbyStateId::HangarState),
        // FactionUnlockState:
        LobbyScreenState<FactionUnlockState>(LobbyStateId::FactionUnlockState),
        // ShopHubScreenState:
        LobbyScreenState<ShopHubScreenState>(LobbyStateId::ShopHubScreenState),
        // LootBoxesShopState:
        LobbyScreenState<LootBoxesShopState>(LobbyStateId::LootBoxesShopState),
        // CurrencyShopState:
        LobbyScreenState<CurrencyShopState>(LobbyStateId::CurrencyShopState),
        // SubscriptionsShopState:
        LobbyScreenState<SubscriptionsShopState>(LobbyStateId::SubscriptionsShopState),
        // HangarRebuildState:
        LobbyScreenState<HangarRebuildState>(LobbyStateId::HangarRebuildState),
        // MigrationsState:
        LobbyScreenState<MigrationsState>(LobbyStateId::MigrationsState),
    };
    // clang-format on
    return rows;
}

} // namespace Qel::Lumo::Client
