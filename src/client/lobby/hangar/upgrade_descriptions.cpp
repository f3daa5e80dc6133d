/*
 * Turns the "ui." values in an item's upgrade tables into the texts and numbers that upgrade
 * screens show, and works out which perk level a branch has at a given item level.
 * GetCurrentBranchesDescriptions picks by the level's kind: a stat-up entry is parsed directly,
 * while a perk level goes through GetPerkProgressionDescription, which first asks
 * UpgradableItemExtensions for the perk level and then parses the matching progression entry.
 * Parsing is built from small readers that differ in how strict they are. Nothing here changes the
 * item or keeps state between calls.
 */
#include "client/lobby/hangar/upgrade_descriptions.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/items/owned_items.h"
#include "meta_model/items/upgrades.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("UpgradeBranchDescription");

using Model::UpgradeKind;

// Builds the flat key of one element: base "ui.descriptionParam" and index 1 give
// "ui.descriptionParam[1]".
std::string ArrayElementKey(const std::string& baseKey, int index) {
    return Format("{0}[{1}]", baseKey, index);
}

/// A text of a value that is a text or a number; none for anything else.
Maybe<std::string> ValueText(const Engine::BundleValue& value) {
    if (const auto* text = value.If<std::string>()) {
        return *text;
    }
    // Goes through DoubleFormat, so 2.50 reads "2.5" and 3.0 reads "3".
    if (const auto* real = value.If<double>()) {
        return FormatNumber(*real, UpgradeBranchDescription::DoubleFormat);
    }
    if (const auto* whole = value.If<std::int32_t>()) {
        return std::to_string(*whole);
    }
    if (const auto* wide = value.If<std::int64_t>()) {
        return std::to_string(*wide);
    }
    return {};
}

/// An integer held as one, of either width; none for a number of another kind.
Maybe<int> WholeNumber(const Engine::BundleValue& value) {
    if (const auto* whole = value.If<std::int32_t>()) {
        return *whole;
    }
    // The range check comes before the cast, so a wide value such as 4294967296 gives none instead
    // of being cut to 0.
    if (const auto* wide = value.If<std::int64_t>(); wide && std::in_range<int>(*wide)) {
        return static_cast<int>(*wide);
    }
    return {};
}

/// The text under a text key: empty when absent; a value of another kind throws, being a fault of the table.
std::string TextUnder(const Engine::BundleSnapshot& bundle, const std::string& key) {
    const Engine::BundleValue* value = bundle.TryGet(key);
    return value ? value->AsString() : std::string();
}

/// The nested bundle under a list key, none when absent; a value of another kind throws.
Maybe<Engine::BundleSnapshot> ListUnder(const Engine::BundleSnapshot& bundle, const std::string& key) {
    const Engine::BundleValue* value = bundle.TryGet(key);
    return value ? Maybe<Engine::BundleSnapshot>(value->AsBundleSnapshot()) : Maybe<Engine::BundleSnapshot>();
}

// Elements of a nested list sit under numeric keys, not under "[i]" text keys. A missing element
// gives none, which lets callers keep its place empty.
Maybe<Engine::BundleSnapshot> ElementAt(const Engine::BundleSnapshot& list, int index) {
    const Engine::BundleValue* value = list.TryGet(Engine::BundleKey(index));
    if (value == nullptr) {
        return {};
    }
    return value->TryGetAsBundleSnapshot();
}

const Model::UpgradableItemDescription& LevelsOf(const Model::UpgradableItem& item) {
    return item.UpgradableTrait().Description();
}

int BranchCount(const Model::UpgradableItem& item) {
    return static_cast<int>(LevelsOf(item).PerksProgressions.size());
}

} // namespace

// Readers

int UpgradeBranchDescription::GetIntSafe(const Engine::BundleSnapshot& bundle, const std::string& key) {
    const Engine::BundleValue* value = bundle.TryGet(key);
    if (value == nullptr) {
        return 0;
    }
    if (const Maybe<int> whole = WholeNumber(*value)) {
        return *whole;
    }
    Log.Error("Key {0} contains invalid type. Found type {1} with value {2}. Should be int", key,
              value->UnderlyingType(), ValueText(*value).GetOrElse(""));
    return 0;
}

std::string UpgradeBranchDescription::GetString(const Engine::BundleSnapshot& bundle, const std::string& key) {
    const Engine::BundleValue* value = bundle.TryGet(key);
    if (value == nullptr) {
        Log.Error("Can't find value {0}", key);
        return {};
    }
    if (Maybe<std::string> text = ValueText(*value)) {
        return *std::move(text);
    }
    Log.Error("Can't parse value {0}. Unknown type {1}", key, value->UnderlyingType());
    return {};
}

// For values that may be left out: absence is silent here, while GetString logs it. A value that
// is neither text nor number is logged in both.
Maybe<std::string> UpgradeBranchDescription::GetStringOpt(const Engine::BundleSnapshot& bundle,
                                                          const std::string& key) {
    const Engine::BundleValue* value = bundle.TryGet(key);
    if (value == nullptr) {
        return {};
    }
    Maybe<std::string> text = ValueText(*value);
    if (!text) {
        Log.Error("Can't parse value {0}. Unknown type {1}", key, value->UnderlyingType());
    }
    return text;
}

std::vector<std::string> UpgradeBranchDescription::GetStringArray(const Engine::BundleSnapshot& bundle,
                                                                  const std::string& baseKey) {
    const int count = GetIntSafe(bundle, baseKey + "Count");
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // A missing element is logged and added as an empty text, so later ones keep their
        // positions. With a count of 3 and no "[1]", the result is the first text, an empty one
        // and the third.
        texts.push_back(GetString(bundle, ArrayElementKey(baseKey, i)));
    }
    return texts;
}

std::vector<Maybe<Model::LocalizableText>>
UpgradeBranchDescription::GetLocalizableTexts(const Engine::BundleSnapshot& bundle, const std::string& baseKey) {
    const int count = GetIntSafe(bundle, baseKey + "Count");
    // The list is looked up only when the count is at least 1, so a bundle without a count never
    // reaches the read that throws on a value of another kind.
    const Maybe<Engine::BundleSnapshot> list = count < 1 ? Maybe<Engine::BundleSnapshot>() : ListUnder(bundle, baseKey);
    if (!list) {
        return {};
    }
    // All places start empty and are filled by index, so a gap at index 0 doesn't shift the
    // element at index 1.
    std::vector<Maybe<Model::LocalizableText>> texts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (const Maybe<Engine::BundleSnapshot> element = ElementAt(*list, i)) {
            // Each element is itself a bundle, and its parameters use the flat form again:
            // "paramCount", then "param[0]" and onwards.
            texts[static_cast<std::size_t>(i)] = Model::LocalizableText{
                TextUnder(*element, Keys::BuffsKeys::LocKey), GetStringArray(*element, Keys::BuffsKeys::Param)};
        }
    }
    return texts;
}

UpgradeBranchDescription::ParamDescription
UpgradeBranchDescription::ParamDescription::Parse(const Engine::BundleSnapshot& bundle) {
    return {TextUnder(bundle, Keys::Header), GetStringOpt(bundle, Keys::Min), GetStringOpt(bundle, Keys::Max)};
}

std::vector<Maybe<UpgradeBranchDescription::ParamDescription>>
UpgradeBranchDescription::ParamDescription::ParseArray(const Engine::BundleSnapshot& bundle, int count) {
    // A negative count would become a huge size in the cast, so it is raised to 0; the loop then
    // doesn't run either.
    std::vector<Maybe<ParamDescription>> params(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        if (const Maybe<Engine::BundleSnapshot> element = ElementAt(bundle, i)) {
            params[static_cast<std::size_t>(i)] = Parse(*element);
        }
    }
    return params;
}

Maybe<UpgradeBranchDescription> UpgradeBranchDescription::Parse(const Engine::BundleSnapshot& bundle) {
    UpgradeBranchDescription description;
    description.TitleLocKey = TextUnder(bundle, Keys::Title);
    description.DescriptionLocKey = TextUnder(bundle, Keys::Description);
    description.DescriptionParams = GetStringArray(bundle, Keys::DescriptionParam);
    description.BuffsLocKeys = GetLocalizableTexts(bundle, Keys::Buffs);
    description.DeBuffsLocKeys = GetLocalizableTexts(bundle, Keys::DeBuffs);
    const int count = GetIntSafe(bundle, Keys::ParamCount);
    // Without the nested list Params stays empty whatever the count says; with it, Params has one
    // place per counted row, filled or not.
    if (const Maybe<Engine::BundleSnapshot> params = ListUnder(bundle, Keys::Param)) {
        description.Params = ParamDescription::ParseArray(*params, count);
    }
    return description;
}

UpgradeBranchesDescriptionWithIcons
UpgradeBranchesDescriptionWithIcons::Create(const UpgradeBranchesDescription& branches,
                                            const ISpecializationDescriptions* specializationDescriptions) {
    // Branches are asked for by their numbers, 1 and 2. Without a description service, or for a
    // branch it doesn't know, the icon is an empty sprite.
    const auto icon = [&](int branch) {
        if (specializationDescriptions == nullptr) {
            return Sprite();
        }
        return specializationDescriptions->TryGetBranch(branch).Map(&SpecializationDescription::Icon).GetOrElse({});
    };
    return {branches.First, icon(1), branches.Second, icon(2)};
}

// Levels and branches

UpgradeBranchesDescription
GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(const Model::UpgradableItem& item, int level) {
    const Model::UpgradableItemDescription& levels = LevelsOf(item);
    const Model::UpgradableItemDescription::Entry& entry = levels.GetLevelEntry(level);
    switch (entry.Kind) {
    case UpgradeKind::StatUp:
        // Parse always returns a value, so it can be dereferenced without a check; the same holds
        // for perk entries.
        return {UpgradeBranchesDescription::Branch{level, levels.MaxLevel,
                                                   *UpgradeBranchDescription::Parse(entry.Modifications)},
                {}};
    case UpgradeKind::Perk:
        return {GetPerkProgressionDescription(item, level, 1), GetPerkProgressionDescription(item, level, 2)};
    case UpgradeKind::Ultimate:
        return UpgradeBranchesDescription::None;
    }
    // Reached only by a kind outside the three cases. A new UpgradeKind needs its own case above,
    // or its levels throw here.
    throw ArgumentOutOfRangeException("Kind: Not implemented upgrade kind");
}

Maybe<UpgradeBranchesDescription::Branch>
GuiControllerUpgradeItemUtils::GetPerkProgressionDescription(const Model::UpgradableItem& item, int level, int branch) {
    const int branches = BranchCount(item);
    // An item with one branch gets none for branch 2, which leaves the second place of a perk
    // level empty. The test stands before the perk-level query, so that is never made for a number
    // above the branch count.
    if (branch > branches) {
        return {};
    }
    const int perkLevel = UpgradableItemExtensions::GetPerkLevelAtMoment(item, level, branch);
    const auto& progressions = LevelsOf(item).PerksProgressions;
    // Looks the progression up by its branch number, so the order of the list doesn't matter.
    const auto progression = std::ranges::find(progressions, branch, &Model::UpgradableItemPerkProgression::Branch);
    if (progression == progressions.end() || progression->Entries.empty()) {
        return {};
    }
    const int last = static_cast<int>(progression->Entries.size()) - 1;
    // Perk levels count from 1 and entries from 0. With 4 entries, perk level 2 takes index 1 and
    // perk level 6 takes index 3, the last; the returned Level is still 6. The empty-list check
    // above is needed, because clamp requires an upper bound not below 0.
    const auto& entry = progression->Entries[static_cast<std::size_t>(std::clamp(perkLevel - 1, 0, last))];
    return UpgradeBranchesDescription::Branch{perkLevel, branches,
                                              *UpgradeBranchDescription::Parse(entry.Modifications)};
}

bool UpgradableItemExtensions::HasBranchSelection(const Model::UpgradableItem& item, int level) {
    return LevelsOf(item).GetLevelEntry(level).Kind == UpgradeKind::Perk && BranchCount(item) > 1;
}

Maybe<int> UpgradableItemExtensions::GetSelectedBranchAtLevel(const Model::UpgradableItem& item, int level) {
    return item.UpgradableTrait().GetUpgradeBranch(level);
}

bool UpgradableItemExtensions::IsNextLevel(const Model::UpgradableItem& item, int level) {
    // With the item at level 4 this holds for 5 alone, not for 4 or 6.
    return level - item.Level() == 1;
}

int UpgradableItemExtensions::GetPerkLevel(const Model::UpgradableItem& item, int branch) {
    return item.UpgradableTrait().GetPerkLevel(branch);
}

// Splits on the same boundary that the two functions check, so neither throws when called from
// here. The item's current level counts as history.
int UpgradableItemExtensions::GetPerkLevelAtMoment(const Model::UpgradableItem& item, int level, int branch) {
    return level > item.Level() ? GetMaxLevelPerkCanReachUpToItemLevel(item, level, branch)
                                : GetPerkLevelAtPreviousLevel(item, level, branch);
}

// The current level itself is accepted; only a higher one throws.
int UpgradableItemExtensions::GetPerkLevelAtPreviousLevel(const Model::UpgradableItem& item, int level, int branch) {
    if (level > item.Level()) {
        throw ArgumentException(
            Format("level: Provided level ({0}) should be less than current item level ({1})", level, item.Level()));
    }
    // Level 2 is the first upgrade, so no perk can have been taken before it, and a perk chosen
    // there starts at 1.
    if (level < 3) {
        return 1;
    }
    // Takes the perk level the branch had one item level earlier and adds the step made at this
    // level: for level 5, a perk level of 2 at level 4 gives 3.
    return item.UpgradableTrait().GetPerkLevelAtPreviousItemLevel(branch, level - 1) + 1;
}

int UpgradableItemExtensions::GetMaxLevelPerkCanReachUpToItemLevel(const Model::UpgradableItem& item, int level,
                                                                   int branch) {
    const int current = item.Level();
    if (level <= current) {
        throw ArgumentException(
            Format("level: Provided level ({0}) should be greater than current item level ({1})", level, current));
    }
    const auto& entries = LevelsOf(item).Entries;
    int perks = 0;
    // Level L has entry L - 2, so the loop covers the entries from the level after the current one
    // up to the asked level. From 3 to 6 these are indexes 2, 3 and 4, for levels 4, 5 and 6. If
    // two of them are perk levels and the branch is at 1, the result is 3. The size check ends the
    // count at the last entry when the asked level lies beyond the table.
    for (int position = current - 1; position <= level - 2 && position < std::ssize(entries); ++position) {
        perks += entries[static_cast<std::size_t>(position)].Kind == UpgradeKind::Perk ? 1 : 0;
    }
    return GetPerkLevel(item, branch) + perks;
}

} // namespace Qel::Lumo::Client
