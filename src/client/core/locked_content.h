#pragma once

#include "base/enum_names.h"
#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// The features that the tutorial and the leagues unlock. The names are stored with the player.
enum class LockableContent : std::int32_t {
    Quests,
    Squads,
    Factions,
    Armory,
    Shop,
    NicknameWidget,
    WeaponUpgrades,
    CharacterUpgrades,
    WeaponUnEquip,
    CharacterSwitch,
    GoToNextBattle,
    MetaTutorialFinished,
    WeeklyCalendar,
    AdditionalQuestTypes,
    LootBoxes,
    PostCombatTabs,
};
QEL_ENUM_NAMES(LockableContent, Quests, Squads, Factions, Armory, Shop, NicknameWidget, WeaponUpgrades,
               CharacterUpgrades, WeaponUnEquip, CharacterSwitch, GoToNextBattle, MetaTutorialFinished, WeeklyCalendar,
               AdditionalQuestTypes, LootBoxes, PostCombatTabs);

/// Tells which features the player may use.
class ILockedContentManager {
public:
    virtual ~ILockedContentManager() = default;

    virtual bool IsUnlocked(LockableContent content) const = 0;
    bool IsLocked(LockableContent content) const { return !IsUnlocked(content); }
};

/// The locks that the meta tutorial opens.
class ITutorialLockedContentManager : public ILockedContentManager {
public:
    virtual GameEvent<GameEventSimpleArg<LockableContent>>& OnUnlock() = 0;
    virtual void Unlock(LockableContent content) = 0;
    virtual void UnlockAll() = 0;
};

} // namespace Qel::Lumo::Client
