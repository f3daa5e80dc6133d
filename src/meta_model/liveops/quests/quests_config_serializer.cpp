/*
 * Turns the quests configuration into blueprints and back. Groups, quests and activity rewards
 * each have a writer and a reader, and the two have to agree on keys and value types, because
 * nothing else ties them together. Groups and quests are found again by tag, whereas activity
 * rewards are written without tags and are reached through the ids that groups hold. The contents
 * of rewards are not stored here: a quest or an entry keeps the id of its reward, so reading needs
 * a RewardsCollection to look it up in.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/liveops/quests/quest_keys.h"
#include "meta_model/liveops/quests/quests_config.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;
using BundleCompanion::SetIfPresent;

namespace {

namespace Stored = QuestKeys::Intermediate;

// Both kinds of schedule share the key Period, and the type of the value tells them apart: a time
// span means a relative schedule, an integer a calendar one. Weekly, the second enumerator, is
// stored as 1, so reordering CalendarPeriod would change the meaning of configs already written.
BundleSnapshot ScheduleToBundle(const ISchedule& schedule) {
    if (const auto* relative = dynamic_cast<const RelativePeriodSchedule*>(&schedule)) {
        return {{Stored::Period, relative->Period}};
    }
    // The reference cast throws std::bad_cast for any other kind of schedule, so a new kind fails
    // here instead of being written in a form GetSchedule would misread.
    return {{Stored::Period, static_cast<int>(dynamic_cast<const CalendarPeriodSchedule&>(schedule).Period)}};
}

// Undoes ScheduleToBundle by trying each value type in turn. A group without the key gets null,
// which matches WriteGroup leaving the key out when there is no schedule.
std::shared_ptr<const ISchedule> GetSchedule(const Blueprint& group) {
    if (!group.Contains(Stored::Schedule)) {
        return nullptr;
    }
    const BundleValue period = (group / Stored::Schedule)[Stored::Period];
    if (const auto span = period.TryGetAsTimeSpan()) {
        return std::make_shared<RelativePeriodSchedule>(*span);
    }
    if (const auto number = period.TryGetAsInt()) {
        return std::make_shared<CalendarPeriodSchedule>(static_cast<CalendarPeriod>(*number));
    }
    throw InvalidOperationException(
        Format("Unexpected type under key {0}: {1}", Stored::Period, period.UnderlyingType()));
}

Blueprint WriteGroup(const QuestGroupDescription& group) {
    const Bundle data;
    data.Set(Stored::Bags, ToIndexedBundle(group.Bags, [](const auto& bag) {
                 return BundleSnapshot{{Stored::Capacity, bag.Capacity}, {Stored::QuestsTag, bag.AssociatedQuestsTag}};
             }));
    if (group.Schedule) {
        data.Set(Stored::Schedule, ScheduleToBundle(*group.Schedule));
    }
    SetIfPresent(data, QuestKeys::EventId, group.Event);
    SetIfPresent(data, QuestKeys::ReRolls, group.MaxReRolls);
    SetIfPresent(data, QuestKeys::Type, group.QuestType);
    SetIfPresent(data, QuestKeys::ActivityRewardId, group.ActivityRewardDescriptionId);
    SetIfPresent(data, QuestKeys::BehaviorType, group.BehaviorType);
    // ReadGroup takes a missing flag as false, so the default here and the one there have to stay
    // equal.
    SetUnless(data, QuestKeys::Disabled, group.Disabled, false);
    // Groups are collected by this tag when the config is read; without it a written group would
    // not be found again.
    return {BlueprintId(group.Id), data.CreateSnapshot(), {QuestKeys::GroupDescriptionTag}};
}

QuestGroupDescription ReadGroup(const Blueprint& group) {
    // C++ requires designated initializers to follow the order of the struct's declaration, so a
    // new field has to be added at its declared place.
    return {
        .Id = group.Id().Value(),
        .Schedule = GetSchedule(group),
        .Event = group.FindAsString(QuestKeys::EventId),
        .MaxReRolls = FindAsInt(group, QuestKeys::ReRolls),
        .ActivityRewardDescriptionId = group.FindAsString(QuestKeys::ActivityRewardId),
        .Bags = FromIndexedBundle(group / Stored::Bags,
                                  [](const BundleSnapshot& bag) {
                                      return QuestGroupDescription::BagDescription{bag[Stored::Capacity].AsInt(),
                                                                                   bag[Stored::QuestsTag].AsTag()};
                                  }),
        .QuestType = FindAsEnum<QuestType>(group, QuestKeys::Type),
        .BehaviorType = FindAsEnum<GroupBehaviorType>(group, QuestKeys::BehaviorType),
        .Disabled = GetAsBool(group, QuestKeys::Disabled, false),
    };
}

// Scripts are stored as source text, from which ReadQuest builds new descriptors. The fields in
// the first list are written whatever their value, while those set after it may be left out.
Blueprint WriteQuest(const QuestDescription& quest) {
    const Bundle data(BundleSnapshot{
        {QuestKeys::Weight, quest.Weight},
        {QuestKeys::GrantCondition, quest.GrantCondition.SourceCode()},
        {QuestKeys::ActivateCondition, quest.ActivateCondition.SourceCode()},
        {QuestKeys::CounterTarget, quest.CounterTarget},
        {QuestKeys::CounterSource, quest.CounterSource.SourceCode()},
        {QuestKeys::RewardsContainerId, quest.Rewards.Id},
        {QuestKeys::Icon, quest.Icon},
        {QuestKeys::LocKey, quest.Text.LocKey},
    });
    // An absent value and an explicit false both become false here, so the stored form cannot tell
    // them apart.
    SetUnless(data, QuestKeys::IsUnlimited, quest.IsUnlimited.GetOrElse(false), false);
    // ReadQuest puts an empty bundle in place of the missing key, so leaving out an empty list
    // loses nothing.
    if (!quest.Text.LocArgs.empty()) {
        data.Set(Stored::LocArgs, BundleValueCompanion::ToBundleValue(quest.Text.LocArgs));
    }
    SetIfPresent(data, QuestKeys::GrantsLimit, quest.GrantsLimit);
    SetIfPresent(data, QuestKeys::GrantTrigger, quest.GrantTrigger);
    SetIfPresent(data, QuestKeys::RedirectType, quest.RedirectType);
    SetIfPresent(data, QuestKeys::CounterAccumulateType, quest.CounterAccumulateType);
    SetIfPresent(data, QuestKeys::Faction, quest.Faction.Map(&Faction::Name));
    SetIfPresent(data, Stored::UniquenessGroup, quest.UniquenessGroup);
    SetUnless(data, QuestKeys::Subscription, quest.SubscriptionRequired, false);
    SetIfPresent(data, QuestKeys::Priority, quest.Priority);
    SetIfPresent(data, QuestKeys::ShowInPostCombat, quest.ShowInPostCombat);
    // No tag is added here. Quests are looked up by QuestDescriptionTag, so a quest comes back
    // only if its own tags include it.
    return {BlueprintId(quest.Id), data.CreateSnapshot(), quest.Tags};
}

// The fields indexed directly are ones that WriteQuest sets in every case. A field that it may
// leave out has to be read with a Find or a default.
QuestDescription ReadQuest(const Blueprint& quest, const RewardsCollection& rewards) {
    return {
        .Id = quest.Id().Value(),
        .Tags = quest.Tags(),
        .Weight = quest.GetAsInt(QuestKeys::Weight, 0),
        .GrantsLimit = FindAsInt(quest, QuestKeys::GrantsLimit),
        .GrantTrigger = FindAsEnum<QuestTrigger>(quest, QuestKeys::GrantTrigger),
        .RedirectType = FindAsEnum<QuestRedirectType>(quest, QuestKeys::RedirectType),
        .GrantCondition = ScriptDescriptor(quest[QuestKeys::GrantCondition].AsString()),
        .ActivateCondition = ScriptDescriptor(quest[QuestKeys::ActivateCondition].AsString()),
        .IsUnlimited = FindAsBool(quest, QuestKeys::IsUnlimited),
        .CounterAccumulateType = FindAsEnum<CounterAccumulateType>(quest, QuestKeys::CounterAccumulateType),
        .CounterSource = ScriptDescriptor(quest[QuestKeys::CounterSource].AsString()),
        .CounterTarget = quest[QuestKeys::CounterTarget].AsInt(),
        .Rewards = rewards.GetById(quest[QuestKeys::RewardsContainerId].AsString()),
        .Icon = quest[QuestKeys::Icon].AsString(),
        .Faction = FindAsFaction(quest, QuestKeys::Faction),
        .UniquenessGroup = FindAsInt(quest, Stored::UniquenessGroup),
        .SubscriptionRequired = GetAsBool(quest, QuestKeys::Subscription, false),
        .Text = {quest[QuestKeys::LocKey].AsString(),
                 BundleValueCompanion::AsStringList(quest.Find(Stored::LocArgs).GetOrElse(BundleSnapshot()))},
        .Priority = FindAsInt(quest, QuestKeys::Priority),
        .ShowInPostCombat = FindAsEnum<ShowInPostCombat>(quest, QuestKeys::ShowInPostCombat),
    };
}

Blueprint WriteActivityReward(const ActivityRewardDescription& track) {
    const auto entries = ToIndexedBundle(track.Entries, [](const auto& entry) {
        return BundleSnapshot{{QuestKeys::Points, entry.TargetPoints},
                              {QuestKeys::RewardsContainerId, entry.Reward.Id}};
    });
    // The empty last member means no tags, so a track has to be looked up by its id.
    return {BlueprintId(track.Id), BundleSnapshot{{Stored::Entries, entries}}, {}};
}

ActivityRewardDescription ReadActivityReward(const Blueprint& track, const RewardsCollection& rewards) {
    const auto readEntry = [&rewards](const BundleSnapshot& entry) {
        return ActivityRewardDescription::Entry{entry[QuestKeys::Points].AsInt(),
                                                rewards.GetById(entry[QuestKeys::RewardsContainerId].AsString())};
    };
    return {track.Id().Value(), FromIndexedBundle(track / Stored::Entries, readEntry)};
}

} // namespace

Blueprints QuestsConfigToIntermediate::Transform(const QuestsConfig& questsConfig) {
    Blueprints blueprints = Mapped(questsConfig.Groups, WriteGroup);
    std::ranges::transform(questsConfig.Quests, std::back_inserter(blueprints), WriteQuest);
    // The map key is not stored. The blueprint is named by track.Id and is later looked up by the
    // id in the group, so the two have to match.
    for (const auto& [id, track] : questsConfig.ActivityRewards) {
        blueprints.push_back(WriteActivityReward(track));
    }
    return blueprints;
}

QuestsConfig QuestsConfigFromIntermediate::Transform(const GameConfig& intermediateGameConfig,
                                                     const RewardsCollection& rewardsCollection) {
    const BlueprintsCollection& blueprints = intermediateGameConfig.Blueprints;
    QuestsConfig config;
    config.Groups = Mapped(blueprints.FindByTag(QuestKeys::GroupDescriptionTag), ReadGroup);
    config.Quests = Mapped(blueprints.FindByTag(QuestKeys::QuestDescriptionTag),
                           [&](const Blueprint& quest) { return ReadQuest(quest, rewardsCollection); });
    // Groups have to be read before this point because they name the tracks to load. A track that
    // no group names is not read back.
    for (const auto& group : config.Groups) {
        // The id is optional, and looping over it runs the body once or not at all.
        for (const std::string& id : group.ActivityRewardDescriptionId) {
            config.ActivityRewards.Add(id, ReadActivityReward(blueprints.GetById(BlueprintId(id)), rewardsCollection));
        }
    }
    return config;
}

} // namespace Qel::Lumo::Meta::Model
