/*
 * Names the tags that mark a table as a quest group or a quest, and the cells that are read from
 * such tables. The raw parser finds tables by tag, then reads their cells through the shared keys
 * and those in Raw. Where the compiled form differs, its keys sit in Intermediate, so code for
 * either form needs the shared keys and one nested namespace.
 */
#pragma once

#include <array>

#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// The keys of quest tables. Raw and compiled ones agree, except where a nested namespace says otherwise.
namespace QuestKeys {

inline const Tag GroupDescriptionTag{"quest_group"};
inline const Tag QuestDescriptionTag{"quest"};

inline const BundleKey EventId{"eventId"};
inline const BundleKey ReRolls{"rerolls"};
inline const BundleKey ActivityRewardId{"activityReward"};
inline const BundleKey Type{"type"};
inline const BundleKey BehaviorType{"behavior"};
inline const BundleKey Disabled{"disabled"};

inline const BundleKey Weight{"weight"};
inline const BundleKey RedirectType{"redirectType"};
inline const BundleKey GrantsLimit{"grant/limit"};
inline const BundleKey GrantTrigger{"grant/trigger"};
inline const BundleKey GrantCondition{"grant/condition"};
inline const BundleKey ActivateCondition{"activate/condition"};
inline const BundleKey IsUnlimited{"unlimited"};
inline const BundleKey CounterAccumulateType{"counter/type"};
inline const BundleKey CounterSource{"counter/source"};
inline const BundleKey CounterTarget{"counter/target"};
// Read from quest tables and from each row of an activity track, so a new text here affects both.
inline const BundleKey RewardsContainerId{"reward"};
inline const BundleKey Icon{"icon"};
inline const BundleKey Faction{"faction"};
inline const BundleKey Subscription{"subscription"};
inline const BundleKey Priority{"priority"};
inline const BundleKey ShowInPostCombat{"showInPostCombat"};
inline const BundleKey LocKey{"loc/key"};

inline const BundleKey Points{"points"};

namespace Raw {
inline const BundleKey SchedulePeriod{"schedule/period"};
inline const BundleKey BagCapacity{"bag/capacity"};
inline const BundleKey BagQuestsTag{"bag/quests"};
inline const BundleKey UniquenessGroup{"uniquenessGroup"};
// The parser walks this array in order, which fixes the order of the arguments in the quest's
// text.
inline const std::array<BundleKey, 3> LocArgs{"loc/arg1", "loc/arg2", "loc/arg3"};
} // namespace Raw

namespace Intermediate {
inline const BundleKey Schedule{"schedule"};
inline const BundleKey Period{"period"};
inline const BundleKey Bags{"bags"};
inline const BundleKey Capacity{"capacity"};
inline const BundleKey QuestsTag{"quests"};
// Same constant name as in Raw but a different text, so the wrong namespace still compiles and
// looks for another cell.
inline const BundleKey UniquenessGroup{"uGroup"};
inline const BundleKey LocArgs{"loc/args"};
inline const BundleKey Entries{"entries"};
} // namespace Intermediate

} // namespace QuestKeys

} // namespace Qel::Lumo::Meta::Model
