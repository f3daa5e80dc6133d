/*
 * Loads the level and perk progressions of items from blueprints, looks up attribute values in
 * them and upgrades owned items. The battle lookups are free functions that get the levels from
 * their caller, while an `UpgradableTrait` works out its own from the item's upgrade history. An
 * upgrade finds the next entry, settles the branch, withdraws the price and then writes the
 * history; that one write changes both the level and the perk levels. Entries are found by
 * position, so the stored levels should run 2, 3, 4 and on without gaps.
 */
#include "meta_model/items/upgrades.h"

#include <algorithm>

#include "meta_engine/commons/ensure.h"
#include "meta_engine/commons/log.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/wallet.h"
#include "meta_model/items/character.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using namespace UpgradableItemDefinitions;

const Logger Log("UpgradableItemDescriptionTraitLogic");

// Under this key an item keeps one entry for each upgrade, from the level reached to the branch
// chosen. A history of 2 to 0 and 3 to 1 means level 3, with branch 1 at perk level 1.
const BundleKey HistoryKey{"upd_hist"};

/// The value that the highest entry at or below `perkLevel` sets.
const BundleValue* FindInBranch(const UpgradableItemPerkProgression& branch, int perkLevel,
                                const BundleKey& attribute) {
    // Walks down because an entry need not set every attribute; the nearest lower one that does
    // still applies. With 3 entries, perk level 5 starts at the third, and perk level 0 reads
    // nothing.
    for (int level = std::min(perkLevel, static_cast<int>(branch.Entries.size())); level > 0; --level) {
        if (const BundleValue* value = branch.Entries[level - 1].Modifications.TryGet(attribute)) {
            return value;
        }
    }
    return nullptr;
}

/// The same for levels that come from a battle, and so may lie beyond the branch.
const BundleValue* FindInBranch(const UpgradableItemPerkProgression& branch, const PerkLevels& perksLevels,
                                const BundleKey& attribute) {
    // These levels are keyed from 0, so branch 1 is found under key 0. A branch without a key
    // counts as perk level 0.
    const int perkLevel = FindBy(perksLevels, branch.Branch - StartPerkBranchNumber).GetOrElse(0);
    // Warns once for each level past the end: perk level 4 in a branch of 2 entries logs 3 and
    // then 2. The lookup then goes on from the last entry.
    for (int level = perkLevel; level > std::ssize(branch.Entries); --level) {
        Log.W(Format("Value not found (perk_level={0},attribute={1})", level - 1, attribute));
    }
    return FindInBranch(branch, perkLevel, attribute);
}

const BundleValue* FindInLevels(const UpgradableItemDescription& progression, int unitLevel,
                                const BundleKey& attribute) {
    // Level 1 has no entry, so 3 entries cover levels 2 to 4. A higher `unitLevel` starts at 4
    // without a warning, and level 1 finds nothing.
    for (int level = std::min(unitLevel, FirstLevel + static_cast<int>(progression.Entries.size())); level > FirstLevel;
         --level) {
        if (const BundleValue* value = progression.GetLevelEntry(level).Modifications.TryGet(attribute)) {
            return value;
        }
    }
    return nullptr;
}

} // namespace

std::vector<UpgradableItemPerkProgression> UpgradableItemPerkProgression::Load(const BundleSnapshot& progression) {
    // A progression without perk branches yields an empty snapshot here, and so an empty list.
    const BundleSnapshot stored = progression.TryGetAsBundleSnapshot(Internal::PerkProgressions).GetOrElse({});
    std::vector<UpgradableItemPerkProgression> branches;
    for (int i = 0; i < stored.Size(); ++i) {
        auto& branch = branches.emplace_back();
        branch.Branch = i + StartPerkBranchNumber;
        const BundleSnapshot entries = stored / i;
        for (int j = 0; j < entries.Size(); ++j) {
            const BundleSnapshot entry = entries / j;
            // The level is kept as stored, but lookups go by the entry's position in the branch.
            branch.Entries.push_back({entry[Internal::Level].AsInt(), entry / Keys::Modifiers});
        }
    }
    return branches;
}

UpgradableItemDescription UpgradableItemDescription::From(const Blueprint& blueprint, Faction faction,
                                                          ProgressionType progressionType) {
    const BundleSnapshot stored = blueprint.TryGetAsBundleSnapshot(Keys::Progression).GetOrElse({});
    const Currency& token = UpgradeTokens::CurrencyOf(faction, progressionType);
    // The perk branches lie in the same bundle as the numbered level entries and would be counted
    // with them. A size of 5 that includes the branches means 4 levels, at keys 0 to 3.
    const int count = stored.Size() - (stored.Contains(Internal::PerkProgressions) ? 1 : 0);

    UpgradableItemDescription description{.PerksProgressions = UpgradableItemPerkProgression::Load(stored)};
    for (int i = 0; i < count; ++i) {
        const BundleSnapshot entry = stored / i;
        description.Entries.push_back({
            .Level = entry[Internal::Level].AsInt(),
            .Kind = BundleValueCompanion::AsEnum<UpgradeKind>(entry[Internal::UpgradeKind]),
            .Price = {{token, entry[Internal::UpgradeTokenAmount].AsInt()},
                      {BundleValueCompanion::AsCurrency(entry[Internal::UpgradeCurrencyName]),
                       entry[Internal::UpgradeCurrencyAmount].AsInt()}},
            .Modifications = entry / Keys::Modifiers,
        });
        // Taken from the stored levels and not from their count. Without entries it stays 0, so an
        // item at level 1 already counts as being at its last level.
        description.MaxLevel = std::max(description.MaxLevel, description.Entries.back().Level);
    }
    return description;
}

const UpgradableItemDescription::Entry* UpgradableItemDescription::FindLevelEntry(int level) const {
    // The lower bound is tested first, so the subtraction can't overflow. With 3 entries, levels 2
    // to 4 are found and levels 1 and 5 give null.
    return level >= ProgressionStartLevel && level - ProgressionStartLevel < std::ssize(Entries) ? &GetLevelEntry(level)
                                                                                                 : nullptr;
}

const UpgradableItemDescription::Entry& UpgradableItemDescription::GetLevelEntry(int level) const {
    // Widened before the subtraction, so that a very low `level` can't overflow an int.
    return At(Entries, std::int64_t{level} - ProgressionStartLevel);
}

const UpgradableItemDescription::Entry* UpgradableItemDescription::FindNextLevelEntry(int level) const {
    Ensure::That(level >= FirstLevel, "Level can't be less then one.");
    // The entry for `level + 1` sits at position `level - 1`, so it exists while `level` is at
    // most the count. With 3 entries, level 3 leads to the entry for 4, and level 4 gives null.
    return level <= std::ssize(Entries) ? &GetLevelEntry(level + 1) : nullptr;
}

namespace UpgradableItemDescriptionTraitLogic {

Maybe<BundleValue> FindActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                   const PerkLevels& perksLevels, const BundleKey& attribute) {
    // A perk value hides the others whatever the item's level: with 10 from a perk, 7 from a level
    // and 5 in the blueprint, the result is 10.
    for (const auto& branch : trait.Progression.PerksProgressions) {
        if (const BundleValue* value = FindInBranch(branch, perksLevels, attribute)) {
            return *value;
        }
    }
    if (const BundleValue* value = FindInLevels(trait.Progression, unitLevel, attribute)) {
        return *value;
    }
    if (!trait.Base) {
        return {};
    }
    if (const BundleValue* value = trait.Base->TryGet(attribute)) {
        return *value;
    }
    // Last resort: a bundle nested in the blueprint. The same attribute directly in the blueprint
    // hides the one in here.
    return trait.Base->TryGetAsBundleSnapshot(Keys::OriginalData).GetOrElse({}).Find(attribute);
}

void LogFailedLookup(const BundleKey& attribute, const std::exception_ptr& error) {
    Log.E(
        Format("Exception occured in attempt of getting actual value of attribute. Key: `{0}`. ExceptionType: `{1}`\n",
               attribute, TypeNameOf(error)) +
        Format("Exception: `{0}`", DescribeException(error)));
}

Maybe<BundleValue> GetActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                  const PerkLevels& perksLevels, const BundleKey& attribute) {
    // Uses the template with an empty default and no conversion, so a failed lookup is logged and
    // then looks the same to the caller as an unset attribute.
    return GetActualValue<Maybe<BundleValue>>(trait, unitLevel, perksLevels, {attribute, {}, std::identity()});
}

BundleValue GetRequiredActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                   const PerkLevels& perksLevels, const BundleKey& attribute) {
    // Calls `FindActualValue` directly, so that an error in the lookup reaches the caller as it is
    // and isn't taken for a missing value.
    if (const auto value = FindActualValue(trait, unitLevel, perksLevels, attribute)) {
        return *value;
    }
    throw InvalidOperationException(Format("Required actual value for attr '{0}' is not set", attribute));
}

std::vector<BundleValue> GetActualValues(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                         const PerkLevels& perksLevels, const BundleKey& attribute) {
    std::vector<BundleValue> values;
    for (const auto& branch : trait.Progression.PerksProgressions) {
        if (const BundleValue* value = FindInBranch(branch, perksLevels, attribute)) {
            values.push_back(*value);
        }
    }
    // The level's value stands in only when no branch gave one. If branches set 10 and 20, a level
    // value of 5 is left out.
    if (const BundleValue* value = FindInLevels(trait.Progression, unitLevel, attribute); value && values.empty()) {
        values.push_back(*value);
    }
    return values;
}

} // namespace UpgradableItemDescriptionTraitLogic

UpgradableTrait::UpgradableTrait(Item item, std::shared_ptr<const UpgradableItemDescription> description, bool readonly)
    : MetaModelBase(readonly, "UpgradableTrait"), _item(std::move(item)), _description(std::move(description)) {}

int UpgradableTrait::Level() const {
    // The level is not stored but counted: no history gives 1, and 3 upgrades give 4. Reading it
    // this way also avoids `GetUpgradesHistory`, which would add a history to the item.
    return FirstLevel + _item.TryGetAsBundle(HistoryKey).Map(&Bundle::Size).GetOrElse(0);
}

int UpgradableTrait::GetPerkLevel(int perkBranch) const {
    EnsureBranchExists(perkBranch);
    return CountChoices(perkBranch, Level());
}

// Counts the choices of the branch up to and including `level`. If levels 2 and 4 of a level 4
// item both took branch 1, asking for level 3 gives 1, while `GetPerkLevel` gives 2.
int UpgradableTrait::GetPerkLevelAtPreviousItemLevel(int perkBranch, int level) const {
    EnsureBranchExists(perkBranch);
    Ensure::That(level < Level(),
                 Format("Specified level ({0}) should be less than current item level ({1})", level, Level()));
    Ensure::That(level > FirstLevel,
                 Format("Specified level should be greater than progression start level ({0}), but was {1}",
                        ProgressionStartLevel, level));
    return CountChoices(perkBranch, level);
}

// The keys are branch numbers from 1, whereas the battle lookups expect the number less 1. Both
// map types are the same to the compiler, so it won't catch a map passed without conversion.
PerkLevelsByBranch UpgradableTrait::GetPerksLevels() const {
    PerkLevelsByBranch levels;
    for (int branch = StartPerkBranchNumber; branch <= BranchCount(); ++branch) {
        if (const int level = GetPerkLevel(branch); level > 0) {
            levels[branch] = level;
        }
    }
    return levels;
}

Maybe<int> UpgradableTrait::GetUpgradeBranch(int level) const {
    Ensure::That(level <= Description().MaxLevel, "Level should be less then max level.");
    // Level 1 was reached without an upgrade, and levels above the present one have none yet.
    // Leaving here also means that the call below finds an existing history and doesn't add one.
    if (level <= FirstLevel || level > Level()) {
        return {};
    }
    const int branch = GetUpgradesHistory().GetAsInt(level, BranchNotSelected);
    return branch == BranchNotSelected ? Maybe<int>() : branch;
}

Bundle UpgradableTrait::GetUpgradesHistory() const {
    return _item.Self() / HistoryKey;
}

Maybe<BundleValue> UpgradableTrait::GetActualValue(const BundleKey& attribute) const {
    // Follows the order of `FindActualValue`, but takes the levels from the item's own history and
    // lets errors through.
    for (const auto& branch : Description().PerksProgressions) {
        if (const BundleValue* value = FindInBranch(branch, GetPerkLevel(branch.Branch), attribute)) {
            return *value;
        }
    }
    if (const BundleValue* value = FindInLevels(Description(), Level(), attribute)) {
        return *value;
    }
    return _item.Blueprint().FlatMap([&](const Blueprint& blueprint) { return blueprint.Find(attribute); });
}

void UpgradableTrait::UpgradeToNextLevel(Maybe<int> selectedBranch, LumoWallet& wallet,
                                         IMetaAnalytics& analytics) const {
    if (IsMaxLevelReached()) {
        RefuseUpgrade("Max level already reached");
    }
    const auto* next = FindNextLevelEntry();
    // Needed besides the check above, because that one compares stored levels and this one goes by
    // position. Stored levels 2, 3 and 5 make 5 the last level, yet an item at level 4 has no next
    // entry.
    if (!next) {
        RefuseUpgrade("Next level not found");
    }
    // Settled before the payment, so that a refused choice costs nothing.
    const Maybe<int> branch = ResolveBranch(next->Kind, selectedBranch);
    // Comes before the history is written: if it throws, the item keeps its level.
    wallet.Withdraw(next->Price, CurrencyMoveReason::UpgradeItem(_item, next->Level, branch, {}));
    // This write is what raises the level. An upgrade without a branch is written too, as 0,
    // because `Level` counts the entries.
    GetUpgradesHistory().Set(next->Level, branch.GetOrElse(BranchNotSelected));
    TrackUpgrade(next->Level, branch, analytics);
}

// Branches run from 1 to their count, so an item without branches refuses every number. This also
// keeps 0, the mark of an upgrade without a branch, from being counted as a branch.
void UpgradableTrait::EnsureBranchExists(int perkBranch) const {
    if (perkBranch < StartPerkBranchNumber || perkBranch > BranchCount()) {
        throw InvalidOperationException(Format("Perk branch should be in range [{0},{1}],but {2} specified",
                                               StartPerkBranchNumber, BranchCount(), perkBranch));
    }
}

int UpgradableTrait::CountChoices(int perkBranch, int upToLevel) const {
    const auto history = _item.TryGetAsBundle(HistoryKey);
    if (!history) {
        return 0;
    }
    return static_cast<int>(std::ranges::count_if(history->Entries(), [&](const auto& upgrade) {
        // The key is the level reached and the value the branch chosen there.
        return upgrade.first.AsInt() <= upToLevel && upgrade.second.AsInt() == perkBranch;
    }));
}

Maybe<int> UpgradableTrait::ResolveBranch(UpgradeKind kind, Maybe<int> selectedBranch) const {
    // Stat and ultimate levels take no branch, nor does a perk level of an item without branches.
    // Naming one is refused rather than ignored.
    if (kind != UpgradeKind::Perk || BranchCount() == 0) {
        if (selectedBranch) {
            RefuseUpgrade("Perk branch specified but not found",
                          Format(",resolved_branch=(none),selected_branch={0}", *selectedBranch));
        }
        return {};
    }
    if (!selectedBranch && BranchCount() > 1) {
        RefuseUpgrade("Choice is required but selected nothing");
    }
    // Without a choice, only an item with a single branch gets this far, and it takes branch 1.
    // With 2 branches, 1 and 2 pass and 3 is refused.
    const int branch = selectedBranch.GetOrElse(StartPerkBranchNumber);
    // A single branch takes whatever number it is given.
    if (BranchCount() > 1 && (branch < StartPerkBranchNumber || branch > BranchCount())) {
        RefuseUpgrade("Selected branch is not in range",
                      Format(",min_branch_number={0},max_branch_number={1}", StartPerkBranchNumber, BranchCount()));
    }
    return branch;
}

// `details` follows the blueprint id directly, so it must bring its own leading comma. Since this
// never returns, `UpgradeToNextLevel` can use `next` after its null check.
void UpgradableTrait::RefuseUpgrade(std::string_view reason, std::string_view details) const {
    throw MetaEngineException(Format("Can't upgrade item. {0} (item_id={1},blueprint_id={2}{3})", reason, _item.Id(),
                                     _item.Blueprint().Map(&Blueprint::Id), details));
}

void UpgradableTrait::TrackUpgrade(int newLevel, Maybe<int> branch, IMetaAnalytics& analytics) const {
    const bool isWeapon = _item.HasTag(Weapon::Tag);
    // The item must carry the weapon or the robot tag, as the event and its name attribute depend
    // on it. An item with both would be reported as a weapon.
    Ensure::That(isWeapon || _item.HasTag(Character::Tag), Format("Error on upgrade item (item_id={0})", _item.Id()));
    const Bundle attributes;
    attributes.Set(isWeapon ? "weapon_name" : "mech_name", _item.Blueprint()->Id().Value());
    attributes.Set("new_level", newLevel);
    BundleCompanion::SetIfPresent(attributes, "upgrade_option", branch);
    analytics.Track(isWeapon ? "upgrade_weapon" : "upgrade_mech", attributes);
}

} // namespace Qel::Lumo::Meta::Model
