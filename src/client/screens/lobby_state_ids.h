#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Lumo::Client {

/// The lobby's screen states, so that one screen's state can lead to another's without including it. A value's name
/// is the class name of its state, as the logs and the analytics show it.
enum class LobbyStateId : std::int32_t {
    WeeklyCalendarState,
    MainScreenState,
    ScreenSettingsState,
    AccountProgressionState,
    QuestScreenState,
    ArmoryHubScreenState,
    CharactersArmoryShopScreenState,
    WeaponArmoryShopScreenState,
    HangarState,
    FactionUnlockState,
    ShopHubScreenState,
    LootBoxesShopState,
    CurrencyShopState,
    SubscriptionsShopState,
    HangarRebuildState,
    MigrationsState,
    LobbyMatchMakingState,
};
QEL_ENUM_NAMES(LobbyStateId, WeeklyCalendarState, MainScreenState, ScreenSettingsState, AccountProgressionState,
               QuestScreenState, ArmoryHubScreenState, CharactersArmoryShopScreenState, WeaponArmoryShopScreenState,
               HangarState, FactionUnlockState, ShopHubScreenState, LootBoxesShopState, CurrencyShopState,
               SubscriptionsShopState, HangarRebuildState, MigrationsState, LobbyMatchMakingState);

} // namespace Qel::Lumo::Client
