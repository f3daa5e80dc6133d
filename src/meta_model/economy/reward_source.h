#pragma once

#include <string>

#include "base/maybe.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

class PlayerActivityReward;
struct LeaguesDivision;
struct LootBoxShopSlotDescription;

/// Where a reward came from, as analytics names it.
struct RewardSource {
    std::string Source;
    Maybe<std::string> StringParam = {};
    Maybe<int> IntParam = {};

    /// A grant from this source is not reported.
    static RewardSource Void() { return {}; }
    static RewardSource Quest(const std::string& questId) { return {"quest", questId}; }
    static RewardSource QuestsActivityReward(const PlayerActivityReward& activityReward);
    /// Levels as the player sees them, from 1.
    static RewardSource AccountLevelUp(int levelNumber) { return {"level_up_account", {}, levelNumber}; }
    static RewardSource FactionLevelUp(Faction faction, int levelNumber) {
        return {"level_up_faction", faction.Name(), levelNumber};
    }
    static RewardSource LeagueDivision(const LeaguesDivision& division);
    static RewardSource WeeklyCalendar(const std::string& calendarId, int dayNumber);
    /// Only free boxes are reported as rewards: the others are purchases.
    static RewardSource LootBoxShop(const LootBoxShopSlotDescription& slot);

    bool IsVoid() const { return Source.empty(); }
};

} // namespace Qel::Lumo::Meta::Model
