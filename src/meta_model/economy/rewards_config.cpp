/*
 * Turns reward tables into containers in two stages. First `RewardsIntermediateConfig::From`
 * checks the raw rows and regroups them into a nested bundle of groups and entries, kept by id
 * with a reference count. Other code then claims containers through `Contains` or adds its own,
 * and `GetBlueprints` hands out those with a count above zero, so it has to be called after the
 * claims. In the second stage `RewardsCollection::From` reads such blueprints back and builds the
 * model objects. The two stages share the stored keys and their defaults, so a change to the
 * layout has to be made on both sides.
 */
#include "meta_model/economy/rewards_config.h"

#include <algorithm>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

namespace {

namespace Raw = Keys::Reward::RawConfig;
namespace Stored = Keys::Reward::IntermediateConfig;

// Collects the rows of one group while the table is read. The volume has to be known before the
// first entry, because it bounds the entry costs.
struct RawGroup {
    std::string id;
    int volume;
    std::vector<BundleSnapshot> entries = {};
};

// What the name column must hold depends on the category: a currency, a faction, a known
// subscription, or any text for the unlocks. `Nothing` and `FactionUnlock` need no name at all.
void CheckThingName(RowReader& reader, const BundleSnapshot& row, RewardThingCategory category,
                    const SubscriptionsCollection& subscriptions) {
    using enum RewardThingCategory;
    // Each handled category returns from inside the switch, so only a value without a case reaches
    // the failure below it.
    switch (category) {
    case Currency:
        reader.Take(ValidationHelpers::ValidatedCurrency(row, reader.Table(), Raw::ThingName));
        return;
    case FactionExp:
        reader.Take(ValidationHelpers::ValidatedFaction(row, reader.Table(), Raw::ThingName));
        return;
    case Subscription:
        reader.Take(ValidationHelpers::ValidatedSubscriptionId(row, reader.Table(), Raw::ThingName, subscriptions));
        return;
    case CharacterUnlock:
    case WeaponUnlock:
    case GameModeUnlock:
    case DropTeamSlotUnlock:
        reader.String(Raw::ThingName);
        return;
    case Nothing:
    case FactionUnlock:
        return;
    }
    reader.Fail(Raw::ThingCategory, Format("Unsupported value: {0}", category));
}

// Reads the entry columns that each row has, whether it starts a group or continues one. Weight,
// cost and quantity become 1 when left out.
BundleSnapshot ReadEntry(RowReader reader, const BundleSnapshot& row, int groupVolume,
                         const SubscriptionsCollection& subscriptions) {
    const int weight = reader.IntOpt(Raw::EntryWeight, 1).GetOrElse(1);
    // The group's volume is passed as the upper limit, since opening skips an entry that costs
    // more than the volume left. In a group of volume 3, an entry of cost 4 could never be drawn.
    const int cost = reader.IntOpt(Raw::EntryCost, 1, groupVolume).GetOrElse(1);
    const auto category =
        ValidationHelpers::ValidatedEnum<RewardThingCategory>(row, reader.Table(), Raw::ThingCategory);
    const Bundle thing;
    thing.Set(Stored::Category, static_cast<int>(reader.Take(category)));
    const int quantity = reader.IntOpt(Raw::ThingQuantity, 1).GetOrElse(1);
    // The name can be judged only once the category is known. A bad category has already been
    // reported by `Take`.
    if (category.IsSuccess()) {
        CheckThingName(reader, row, category.Model(), subscriptions);
    }
    // The name is stored as written, and the quantity only beside a name. A thing without a name
    // is stored as its category alone.
    if (const BundleValue* name = row.TryGet(Raw::ThingName)) {
        thing.Set(Stored::Name, *name);
        thing.Set(Stored::Quantity, quantity);
    }
    return {{Stored::Weight, weight}, {Stored::Cost, cost}, {Stored::Thing, thing}};
}

BundleSnapshot ToBundle(const RawGroup& group) {
    return {{Stored::Volume, group.volume}, {Stored::Entries, ToIndexedBundle(group.entries, std::identity())}};
}

// Rows form groups by position: a row with a group id opens a group, and rows without one belong
// to the group opened last. Ids a, none, b, none give two groups of two entries each. Group ids
// serve only to separate and check the rows; they are not written to the result.
Parsed<Blueprint> ReadContainer(const Blueprint& table, const SubscriptionsCollection& subscriptions) {
    Errors errors;
    std::vector<RawGroup> groups;
    for (const BundleSnapshot& row : table.DataList()) {
        RowReader reader(row, table, errors);
        const auto id = reader.StringOpt(Raw::GroupId);
        const auto volume = reader.IntOpt(Raw::GroupVolume, 1);
        // A volume belongs to the row that opens the group, so one on a continuation row is an
        // error rather than a change of the current group.
        if (!reader.Failed() && !id && volume) {
            reader.Fail(Raw::GroupId, Format("Value required when {0} specified", Raw::GroupVolume));
        } else if (!reader.Failed() && !id && groups.empty()) {
            reader.Fail(Raw::GroupId, "Missed value in the fist line of blueprint");
        }
        // Without a sound group, the rows that follow cannot be judged.
        if (reader.Failed()) {
            return errors;
        }
        if (id) {
            // Ids are compared without regard to case, so "Main" and "main" are duplicates. The
            // group is still added after the failure, which gives the entry on this row a group to
            // go into.
            if (std::ranges::any_of(groups,
                                    [&id](const RawGroup& group) { return Text::EqualsIgnoreCase(group.id, *id); })) {
                reader.Fail(Raw::GroupId, "Duplicate value: " + *id);
            }
            groups.push_back({*id, volume.GetOrElse(1)});
        }
        // A group exists at this point: either this row has just opened one, or the checks above
        // have refused a first row without an id.
        groups.back().entries.push_back(ReadEntry(reader, row, groups.back().volume, subscriptions));
    }
    // The id and tags of the table carry over to the result. The tag matters, because
    // `RewardsCollection::From` finds containers by it.
    return UnlessFailed(
        errors,
        Blueprint(table.Id(), BundleSnapshot{{Stored::Groups, ToIndexedBundle(groups, ToBundle)}}, table.Tags()));
}

// A container that was registered but not yet filled has no groups key, and counts as having no
// groups.
BundleSnapshot GroupsOf(const Blueprint& container) {
    return container.TryGetAsBundleSnapshot(Stored::Groups).GetOrElse(BundleSnapshot());
}

// The name joins the faction and the slot index with an underscore: "abc_2" stands for faction
// "abc" and slot index 2.
RewardThing ToDropTeamSlotUnlock(const std::string& name) {
    const auto pieces = Text::Split(name, '_');
    return RewardThingDropTeamSlotUnlock(Faction::ValueOf(At(pieces, 0)), *ToMaybe(Text::TryParseInt(At(pieces, 1))));
}

// Name and quantity are read through lambdas, so only the categories that use them touch those
// keys. `Nothing` and `FactionUnlock` can be stored without either.
RewardThing ToThing(const BundleSnapshot& thing) {
    const auto name = [&thing] { return thing[Stored::Name].AsString(); };
    const auto quantity = [&thing] { return thing[Stored::Quantity].AsInt(); };
    const auto category = BundleValueCompanion::AsEnum<RewardThingCategory>(thing[Stored::Category]);
    switch (category) {
    case RewardThingCategory::Currency:
        return RewardThingCurrency{Currency(name()), quantity()};
    case RewardThingCategory::FactionExp:
        // The compiler accepts the name in any case and stores it as written.
        return RewardThingFactionExp{Faction::ValueOf(Text::ToLower(name())), quantity()};
    case RewardThingCategory::CharacterUnlock:
        return RewardThingCharacterUnlock(BlueprintId(name()));
    case RewardThingCategory::WeaponUnlock:
        return RewardThingWeaponUnlock(BlueprintId(name()));
    case RewardThingCategory::GameModeUnlock:
        return RewardThingGameModeUnlock(GameMode::Parse(name()));
    case RewardThingCategory::DropTeamSlotUnlock:
        return ToDropTeamSlotUnlock(name());
    case RewardThingCategory::Nothing:
        return RewardThingNothing();
    case RewardThingCategory::FactionUnlock:
        return RewardThingFactionUnlockToken();
    case RewardThingCategory::Subscription:
        return RewardThingSubscription{name(), quantity()};
    }
    throw ArgumentException(Format("Unsupported thing category: {0}", category));
}

// The defaults of 1 are needed for entries made by `AddRewardToExistedContainer`, which store only
// the thing.
RewardsGroup::Entry ToEntry(const BundleSnapshot& entry) {
    return {entry.GetAsInt(Stored::Weight, 1), entry.GetAsInt(Stored::Cost, 1), ToThing(entry / Stored::Thing)};
}

RewardsGroup ToGroup(const BundleSnapshot& group) {
    return {group.GetAsInt(Stored::Volume, 1), FromIndexedBundle(group / Stored::Entries, ToEntry)};
}

} // namespace

// Containers start with a reference count of 0, so a table that nobody asks for through `Contains`
// is checked here but not returned by `GetBlueprints`.
Parsed<RewardsIntermediateConfig> RewardsIntermediateConfig::From(const GameConfig& rawConfig,
                                                                  const SubscriptionsCollection& subscriptions) {
    const auto read = [&subscriptions](const Blueprint& table) { return ReadContainer(table, subscriptions); };
    return ParseEach<Blueprint>(rawConfig.Blueprints.FindByTag(Keys::Reward::Tag), read)
        .Map([](const std::vector<Blueprint>& containers) {
            RewardsIntermediateConfig rewards;
            for (const Blueprint& container : containers) {
                rewards._rewardContainers.Add(container.Id().Value(), {container});
            }
            return rewards;
        });
}

// This is not a plain query: a successful call keeps the container in the output. Code that only
// wants to look should not use it. The count never goes down.
bool RewardsIntermediateConfig::Contains(const std::string& rewardContainerId) {
    Holder* holder = _rewardContainers.Find(rewardContainerId);
    if (holder != nullptr) {
        ++holder->ReferencesCount;
    }
    return holder != nullptr;
}

// The count starts at 1, so the container is kept without a call to `Contains`. An id that differs
// from an existing one only in case is taken as well.
void RewardsIntermediateConfig::RegisterNewRewardsContainer(const std::string& rewardsContainerId) {
    Ensure::That(!_rewardContainers.contains(rewardsContainerId),
                 "Rewards container " + rewardsContainerId + " already exist in raw config");
    _rewardContainers.Add(rewardsContainerId,
                          {Blueprint(BlueprintId(rewardsContainerId), BundleSnapshot(), {Keys::Reward::Tag}), 1});
}

// Adds the thing as a new group with a single entry, so it is given in addition to what the
// container already holds. Without a stored volume, weight or cost, all three are read back as 1.
// The reference count stays as it was, and an unknown id throws.
void RewardsIntermediateConfig::AddRewardToExistedContainer(const std::string& rewardsContainerId,
                                                            RewardThingCategory thingCategory,
                                                            const std::string& thingName) {
    const Blueprint container = HolderOf(rewardsContainerId).TransformedBlueprint;
    const BundleSnapshot thing{{Stored::Category, static_cast<int>(thingCategory)}, {Stored::Name, thingName}};
    // The current size serves as the index of the new group: an empty container gets group 0, and
    // the next call adds group 1.
    const Bundle groups(GroupsOf(container));
    (groups / groups.Size() / Stored::Entries / 0).Set(Stored::Thing, thing);
    // Only the blueprint inside the holder is replaced, with the same id and tags.
    _rewardContainers.at(rewardsContainerId).TransformedBlueprint =
        Blueprint(container.Id(), BundleSnapshot{{Stored::Groups, groups}}, container.Tags());
}

// Groups with 3 and 1 entries give 4. Blanks count like other entries, and a group without entries
// adds 0.
int RewardsIntermediateConfig::GetRewardsCount(const std::string& rewardsContainerId) const {
    int count = 0;
    for (const auto& [index, group] : GroupsOf(HolderOf(rewardsContainerId).TransformedBlueprint)) {
        count +=
            group.AsBundleSnapshot().TryGetAsBundleSnapshot(Stored::Entries).Map(&BundleSnapshot::Size).GetOrElse(0);
    }
    return count;
}

std::vector<Blueprint> RewardsIntermediateConfig::GetBlueprints() const {
    std::vector<Blueprint> referenced;
    for (const auto& [id, holder] : _rewardContainers) {
        if (holder.ReferencesCount > 0) {
            referenced.push_back(holder.TransformedBlueprint);
        }
    }
    return referenced;
}

// Unlike `GetBlueprints`, this includes containers that nothing refers to.
std::vector<BlueprintId> RewardsIntermediateConfig::AllIds() const {
    return Mapped(_rewardContainers, [](const auto& entry) { return entry.second.TransformedBlueprint.Id(); });
}

// Throws on an unknown id, so callers can use the result without a check.
const RewardsIntermediateConfig::Holder&
RewardsIntermediateConfig::HolderOf(const std::string& rewardsContainerId) const {
    const Holder* holder = _rewardContainers.Find(rewardsContainerId);
    if (holder == nullptr) {
        throw InvalidOperationException("Rewards container " + rewardsContainerId + " not found");
    }
    return *holder;
}

// One malformed container throws from `ToModel` and ends the whole load.
RewardsCollection RewardsCollection::From(const GameConfig& intermediateConfig) {
    RewardsCollection rewards;
    for (const Blueprint& blueprint : intermediateConfig.Blueprints.FindByTag(Keys::Reward::Tag)) {
        rewards.Containers.Add(blueprint.Id().Value(), ToModelConverter::ToModel(blueprint));
    }
    return rewards;
}

// A failure deep in a group or entry does not say which container it came from. The wrapper adds
// the blueprint id and keeps the original exception as the cause.
RewardsContainer ToModelConverter::ToModel(const Blueprint& blueprint) {
    try {
        return {blueprint.Id().Value(), FromIndexedBundle(blueprint / Stored::Groups, ToGroup)};
    } catch (const Exception&) {
        throw FormatException(Format("Blueprint {0} is not valid rewards container", blueprint.Id()),
                              std::current_exception());
    }
}

} // namespace Qel::Lumo::Meta::Model
