#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta_engine/server/scripts.h"
#include "meta_model/config/meta_setup.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/liveops/quests/quest_triggers.h"
#include "meta_model/liveops/quests/schedules.h"

namespace Qel::Lumo::Meta::Model {

/// Where the quest screen sends a player who wants to work on a quest.
enum class QuestRedirectType : std::int32_t { LootBoxes, Hangar, HangarForQuestFaction };
QEL_ENUM_NAMES(QuestRedirectType, LootBoxes, Hangar, HangarForQuestFaction);

/// Whether the results screen of a battle lists a quest.
enum class ShowInPostCombat : std::int32_t { Always, Never, WithProgress };
QEL_ENUM_NAMES(ShowInPostCombat, Always, Never, WithProgress);

/// How a group with neither schedule nor event grants its quests, if not by triggers.
enum class GroupBehaviorType : std::int32_t { Recycling = 1 };
QEL_ENUM_NAMES(GroupBehaviorType, Recycling);

/// How a change is applied to a quest's counter.
enum class CounterAccumulateType : std::int32_t { Sum = 1, Max = 2 };
QEL_ENUM_NAMES(CounterAccumulateType, Sum, Max);

/// One configured quest.
struct QuestDescription {
    /// Also the id of the player item that stores the quest.
    std::string Id;
    /// A bag takes the quests that carry its tag.
    TagSet Tags;
    /// In the draw of a scheduled group.
    int Weight = 0;
    Maybe<int> GrantsLimit;
    Maybe<QuestTrigger> GrantTrigger;
    Maybe<QuestRedirectType> RedirectType;
    ScriptDescriptor GrantCondition;
    /// Until it holds, a granted quest is disabled.
    ScriptDescriptor ActivateCondition;
    /// Starts again when claimed, in a scheduled group.
    Maybe<bool> IsUnlimited;
    Maybe<Model::CounterAccumulateType> CounterAccumulateType;
    ScriptDescriptor CounterSource;
    int CounterTarget = 1;
    RewardsContainer Rewards;
    std::string Icon;
    Maybe<Model::Faction> Faction;
    Maybe<int> UniquenessGroup;
    bool SubscriptionRequired = false;
    LocalizableText Text;
    Maybe<int> Priority;
    Maybe<Model::ShowInPostCombat> ShowInPostCombat;
};

/// One configured source of quests.
struct QuestGroupDescription {
    /// The quests that carry one tag.
    struct BagDescription {
        /// How many of them a scheduled group grants, or a recycling one holds.
        int Capacity = 0;
        Tag AssociatedQuestsTag;
    };

    /// Also the id of the player item that stores the group.
    std::string Id;
    /// May be null.
    std::shared_ptr<const ISchedule> Schedule;
    Maybe<std::string> Event;
    Maybe<int> MaxReRolls;
    Maybe<std::string> ActivityRewardDescriptionId;
    std::vector<BagDescription> Bags;
    /// Overrides the behaviour's type.
    Maybe<Model::QuestType> QuestType;
    Maybe<GroupBehaviorType> BehaviorType;
    bool Disabled = false;
};

/// The track of rewards that a group's claimed quests earn.
struct ActivityRewardDescription {
    /// One step of the track.
    struct Entry {
        int TargetPoints = 0;
        RewardsContainer Reward;
    };

    std::string Id;
    /// At least one, by rising target.
    std::vector<Entry> Entries;
};

/// All quests and groups, in the order in which every scan walks them.
struct QuestsConfig {
    std::vector<QuestGroupDescription> Groups;
    std::vector<QuestDescription> Quests;
    OrderedMap<std::string, ActivityRewardDescription> ActivityRewards;
};

} // namespace Qel::Lumo::Meta::Model
