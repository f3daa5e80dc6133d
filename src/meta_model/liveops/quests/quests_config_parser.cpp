/*
 * Turns raw quest tables into a QuestsConfig, or into the list of errors found in them. Each table
 * is parsed on its own: its cells are read first, then rules that join several cells are checked.
 * Activity tracks are parsed only when a parsed group names them. Checks between groups and quests
 * come last, and only if everything before them succeeded. Errors are collected rather than thrown
 * here, so one run can report many bad cells.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta_model/economy/row_reader.h"
#include "meta_model/liveops/quests/quest_keys.h"
#include "meta_model/liveops/quests/quests_config.h"

namespace Qel::Lumo::Meta::Model {

using namespace ValidationHelpers;

namespace {

namespace Raw = QuestKeys::Raw;
using Bags = std::vector<QuestGroupDescription::BagDescription>;

// Tries the cell as a calendar period name first, then as a time span: 'Weekly' gives a calendar
// schedule and '24h' a relative one. Null means either an empty cell or a bad one, and only the
// failure recorded in the row tells them apart.
std::shared_ptr<const ISchedule> ReadSchedule(RowReader& row) {
    const auto text = row.StringOpt(Raw::SchedulePeriod);
    if (!text) {
        return nullptr;
    }
    if (const auto period = TryParseEnum<CalendarPeriod>(*text)) {
        return std::make_shared<CalendarPeriodSchedule>(*period);
    }
    if (const auto period = TryParseTimeSpan(*text)) {
        return std::make_shared<RelativePeriodSchedule>(*period);
    }
    row.Fail(Raw::SchedulePeriod, "Invalid format. Valid value examples: '24h', 'Weekly'");
    return nullptr;
}

// Checks only that the blueprint exists. Its contents are parsed later, in Parse, which looks the
// id up again.
Maybe<std::string> ReadActivityRewardId(RowReader& row, const GameConfig& rawConfig) {
    const auto id = row.StringOpt(QuestKeys::ActivityRewardId);
    if (id && !rawConfig.Blueprints.FindById(BlueprintId(*id))) {
        row.Fail(QuestKeys::ActivityRewardId, "Activity reward config not found: " + *id);
    }
    return id;
}

// Each data row of the group's table describes one bag. Both cells are read before the failure
// test, so a row with two bad cells can report both.
Bags ReadBags(const Blueprint& table, Errors& errors) {
    Bags bags;
    for (const BundleSnapshot& cells : table.DataList()) {
        RowReader row(cells, table, errors);
        const int capacity = row.Int(Raw::BagCapacity, {}, 0);
        const std::string tag = row.String(Raw::BagQuestsTag);
        if (!row.Failed()) {
            bags.push_back({capacity, Tag(tag)});
        }
    }
    return bags;
}

// Holds the rules that involve more than one cell. The first two stop at the first breach, while
// repeated bag tags are reported for each tag.
void CheckGroup(RowReader& row, const QuestGroupDescription& group) {
    // Either a schedule or an event is enough to allow an activity reward.
    if (!group.Schedule && !group.Event && group.ActivityRewardDescriptionId) {
        row.Fail(QuestKeys::ActivityRewardId, "Activity reward can't be specified in group without schedule");
        return;
    }
    // A group with period '24h' and any behavior is refused, but an event may be combined with a
    // behavior.
    if (group.Schedule && group.BehaviorType) {
        row.Fail(QuestKeys::BehaviorType, "Schedule and behavior type can't be specified at the same time");
        return;
    }
    // Counting first gives one error per tag: three bags with the same tag make a count of 3 and a
    // single complaint.
    OrderedMap<Tag, int> bagsByTag;
    for (const auto& bag : group.Bags) {
        ++bagsByTag[bag.AssociatedQuestsTag];
    }
    for (const auto& [tag, count] : bagsByTag) {
        if (count > 1) {
            row.Fail(Raw::BagQuestsTag, "Duplicate value: " + tag.Value());
        }
    }
}

Parsed<QuestGroupDescription> ParseGroup(const Blueprint& table, const GameConfig& rawConfig,
                                         const EventDescriptions& knownEvents) {
    Errors errors;
    RowReader row(table, errors);
    // A braced list is evaluated from top to bottom, so cells are read, and their errors added, in
    // this order.
    QuestGroupDescription group{
        .Id = table.Id().Value(),
        .Schedule = ReadSchedule(row),
        .Event = row.Take(ValidatedEventIdOpt(table, QuestKeys::EventId, knownEvents)),
        .MaxReRolls = row.IntOpt(QuestKeys::ReRolls, 0),
        .ActivityRewardDescriptionId = ReadActivityRewardId(row, rawConfig),
        .Bags = ReadBags(table, errors),
        .QuestType = row.EnumOpt<QuestType>(QuestKeys::Type),
        .BehaviorType = row.EnumOpt<GroupBehaviorType>(QuestKeys::BehaviorType),
        .Disabled = row.Take(ValidatedBool(table, QuestKeys::Disabled, false)),
    };
    // A bad schedule cell leaves Schedule null, just like an empty one. Checking such a group
    // could add a misleading complaint that its activity reward lacks a schedule.
    if (!row.Failed()) {
        CheckGroup(row, group);
    }
    return UnlessFailed(errors, std::move(group));
}

LocalizableText ReadText(RowReader& row) {
    LocalizableText text{row.String(QuestKeys::LocKey), {}};
    // Empty arguments leave no gap: with only the first and third cells filled, the list has two
    // entries and the third cell's text comes second.
    for (const BundleKey& key : Raw::LocArgs) {
        if (const auto argument = row.StringOpt(key)) {
            text.LocArgs.push_back(*argument);
        }
    }
    return text;
}

// Reads the cells of one quest without looking at groups. Whether its tags serve a bag is settled
// later, in CrossCheck.
Parsed<QuestDescription> ParseQuest(const Blueprint& table, RewardsIntermediateConfig& rewardsConfig) {
    Errors errors;
    RowReader row(table, errors);
    QuestDescription quest{
        .Id = table.Id().Value(),
        .Tags = table.Tags(),
        .Weight = row.IntOpt(QuestKeys::Weight, 0).GetOrElse(0),
        .GrantsLimit = row.IntOpt(QuestKeys::GrantsLimit, 0),
        .GrantTrigger = row.EnumOpt<QuestTrigger>(QuestKeys::GrantTrigger),
        .RedirectType = row.EnumOpt<QuestRedirectType>(QuestKeys::RedirectType),
        .GrantCondition = ScriptDescriptor(row.String(QuestKeys::GrantCondition)),
        .ActivateCondition = ScriptDescriptor(row.String(QuestKeys::ActivateCondition)),
        .IsUnlimited = row.Take(ValidatedBoolOpt(table, QuestKeys::IsUnlimited)),
        .CounterAccumulateType = row.EnumOpt<CounterAccumulateType>(QuestKeys::CounterAccumulateType),
        .CounterSource = ScriptDescriptor(row.String(QuestKeys::CounterSource)),
        .CounterTarget = row.Int(QuestKeys::CounterTarget, {}, 1),
        .Rewards = {row.String(QuestKeys::RewardsContainerId)},
        .Icon = row.String(QuestKeys::Icon),
        .Faction = row.FactionOpt(QuestKeys::Faction),
        .UniquenessGroup = row.IntOpt(Raw::UniquenessGroup),
        .SubscriptionRequired = row.Take(ValidatedBool(table, QuestKeys::Subscription, false)),
        .Text = ReadText(row),
        .Priority = row.IntOpt(QuestKeys::Priority),
        .ShowInPostCombat = row.EnumOpt<ShowInPostCombat>(QuestKeys::ShowInPostCombat),
    };
    // The quest keeps only the id. This call is made for its effect on the rewards config and the
    // row's errors, and is skipped when the quest names no reward.
    if (!quest.Rewards.Id.empty()) {
        row.Reward(QuestKeys::RewardsContainerId, rewardsConfig);
    }
    return UnlessFailed(errors, std::move(quest));
}

// Builds a track whose entries are in ascending order of points, with no two at the same number. A
// track without rows is an error.
Parsed<ActivityRewardDescription> ParseActivityReward(const Blueprint& table, RewardsIntermediateConfig& rewards) {
    using Entry = ActivityRewardDescription::Entry;
    Errors errors;
    std::vector<Entry> entries;
    for (const BundleSnapshot& cells : table.DataList()) {
        RowReader row(cells, table, errors);
        entries.push_back({row.Int(QuestKeys::Points, {}, 1), row.Reward(QuestKeys::RewardsContainerId, rewards)});
    }
    // Entries are stored even if their row had a bad cell, so this must come before they are
    // sorted and compared.
    if (!errors.empty()) {
        return errors;
    }
    if (entries.empty()) {
        return ErrorAt(table, QuestKeys::Points, "Activity reward needs at least one entry");
    }
    // Sorting comes first because adjacent_find compares neighbours only. Points 30, 10, 30 become
    // 10, 30, 30, and the repeated 30 is found.
    std::ranges::stable_sort(entries, {}, &Entry::TargetPoints);
    if (std::ranges::adjacent_find(entries, {}, &Entry::TargetPoints) != entries.end()) {
        return ErrorAt(table, QuestKeys::Points, "Duplicate value");
    }
    return ActivityRewardDescription{table.Id().Value(), std::move(entries)};
}

/// Reports each bag of `group` in which no quest is taken by `counts`.
void EnsureBagsHaveQuests(const QuestGroupDescription& group, const std::vector<QuestDescription>& quests,
                          bool (*counts)(const QuestDescription&), std::string_view complaint, Errors& errors) {
    for (const auto& bag : group.Bags) {
        if (std::ranges::none_of(quests, [&](const QuestDescription& quest) {
                return quest.Tags.contains(bag.AssociatedQuestsTag) && counts(quest);
            })) {
            // The error points at the group and the bag column, so the tag in the message is what
            // tells the bag apart.
            errors.push_back({Source(BlueprintId(group.Id)), Location(Raw::BagQuestsTag),
                              Format(complaint, bag.AssociatedQuestsTag)});
        }
    }
}

// Disabled groups are checked too. A group with neither schedule nor event whose tag matches no
// quest at all gets both complaints, one from each loop.
Errors CrossCheck(const QuestsConfig& config) {
    Errors errors;
    for (const auto& group : config.Groups) {
        // The predicate is a plain function pointer, so the lambdas passed here and below cannot
        // capture anything.
        EnsureBagsHaveQuests(
            group, config.Quests, [](const QuestDescription&) { return true; }, "There are no quests with tag '{0}'",
            errors);
    }
    for (const auto& group : config.Groups) {
        // Without a schedule or an event, each bag needs at least one quest with a grant trigger.
        // Other quests under the same tag may lack one.
        if (!group.Schedule && !group.Event) {
            EnsureBagsHaveQuests(
                group, config.Quests, [](const QuestDescription& quest) { return quest.GrantTrigger.HasValue(); },
                "There are no quests with grant trigger and tag '{0}'", errors);
        }
    }
    return errors;
}

} // namespace

// Groups go first because their activity reward ids decide which tracks are read. Errors from each
// stage gather in one list, and any error at all withholds the config.
Parsed<QuestsConfig> QuestsConfigFromRaw::Parse(const GameConfig& rawGameConfig,
                                                RewardsIntermediateConfig& rewardsConfig,
                                                const EventDescriptions& knownEvents) {
    const BlueprintsCollection& tables = rawGameConfig.Blueprints;
    Errors errors;
    QuestsConfig config;
    config.Groups =
        StripErrors(Mapped(tables.FindByTag(QuestKeys::GroupDescriptionTag),
                           [&](const Blueprint& table) { return ParseGroup(table, rawGameConfig, knownEvents); }),
                    errors);
    config.Quests = StripErrors(Mapped(tables.FindByTag(QuestKeys::QuestDescriptionTag),
                                       [&](const Blueprint& table) { return ParseQuest(table, rewardsConfig); }),
                                errors);
    for (const auto& group : config.Groups) {
        // The id is optional, so this loop runs once or not at all.
        for (const std::string& id : group.ActivityRewardDescriptionId) {
            // GetById relies on ReadActivityRewardId having already found this blueprint.
            if (const auto track =
                    StripErrors(ParseActivityReward(tables.GetById(BlueprintId(id)), rewardsConfig), errors)) {
                config.ActivityRewards.Add(track->Id, *track);
            }
        }
    }
    // A quest that failed to parse is absent from the config, so its bag could wrongly seem to
    // have no quests. The cross-check therefore waits for an error-free parse, which also means
    // that this assignment overwrites nothing.
    if (errors.empty()) {
        errors = CrossCheck(config);
    }
    return UnlessFailed(errors, std::move(config));
}

} // namespace Qel::Lumo::Meta::Model
