/*
 * Turns the raw level and perk tables of one unit into a single nested bundle. The constructor
 * groups the tagged tables by unit once; Parse then reads that unit's level tables, adds the
 * result of ParsePerks, checks the sequence of levels and numbers the entries. Rows wait in an
 * Entries map keyed by their own number, so duplicates are caught before the order is settled.
 * Problems are collected in an Errors list instead of ending the work at the first bad row, and
 * that list decides whether a result comes out.
 */
#include "meta_model/items/upgrades_parser.h"

#include <algorithm>
#include <map>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/parsed_row.h"
#include "meta_model/economy/keys.h"
#include "meta_model/items/upgrades.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using namespace UpgradableItemDefinitions;
using namespace ValidationHelpers;

constexpr int PerkStartLevel = 1;

namespace Raw {
const Tag LevelsTag{"Progression"};
const Tag PerksTag{"PerkProgression"};
const BundleKey Unit{"Unit"};
const BundleKey Level{"Level"};
const BundleKey Branch{"Branch"};
const BundleKey TokenKind{"TokenKind"};
const BundleKey TokenAmount{"TokenAmount"};
// A column that is not in this list ends up among the modifiers, so a new fixed column must be
// added here as well as read in ReadLevels. The same holds for PerkKeys and ReadPerks.
const std::vector<BundleKey> LevelKeys{
    Unit, Level, TokenKind, TokenAmount, Keys::Common::Currency, Keys::Common::CurrencyAmount};
const std::vector<BundleKey> PerkKeys{Unit, Level, Branch, "loc/key", "loc/arg1", "loc/arg2"};
} // namespace Raw

/// By level or by branch, in the order met.
using Entries = OrderedMap<int, BundleSnapshot>;

BundleSnapshot ModifiersOf(const BundleSnapshot& row, const std::vector<BundleKey>& predefinedKeys) {
    const auto isModifier = [&](const BundleKey& key, const BundleValue&) {
        return std::ranges::count(predefinedKeys, key) == 0;
    };
    return BundleCompanion::CopyAsBundle(row, isModifier).CreateSnapshot();
}

/// The entries in ascending order under the keys 0, 1, 2...
BundleTable ToList(const Entries& entries) {
    BundleTable list;
    // The copy into std::map does the sorting, since Entries keeps the order met. The old numbers
    // are lost as keys: branches 5 and 7 become 0 and 1, and only the Branch value inside their
    // entries still tells which they were.
    for (const auto& [number, entry] : std::map(entries.begin(), entries.end())) {
        list.Add(static_cast<int>(list.size()), entry);
    }
    return list;
}

Error Duplicate(const BlueprintId& unit, const Blueprint& table, std::string_view position) {
    return {Source(unit), Source(table),
            Format("Unit '{0}' progression entry duplicate detected ({1})", unit, position)};
}

// Called once per table with the same `levels`, so a level that appears in two tables of one unit
// is reported just like one repeated within a table.
void ReadLevels(const BlueprintId& unit, const Blueprint& table, Entries& levels, Errors& errors) {
    for (const BundleSnapshot& row : table.DataList()) {
        ParsedRowColumnsSet columns(table, row, errors);
        const int level = columns.Int(Raw::Level);
        const auto kind = columns.Enum<UpgradeKind>(Raw::TokenKind);
        const int tokens = columns.Int(Raw::TokenAmount);
        const Price price = columns.Take(ValidatedPrice(row, table));
        // Tested only after all the columns are read, so one pass can report several bad cells of
        // a row. A failed row is dropped here to keep its placeholder level out of the map.
        if (columns.Failed()) {
            continue;
        }
        const BundleSnapshot entry{
            {Internal::Level, level},
            {Internal::UpgradeKind, BundleValueCompanion::FromEnum(kind)},
            {Internal::UpgradeTokenAmount, tokens},
            {Internal::UpgradeCurrencyName, price.Currency.Name()},
            {Internal::UpgradeCurrencyAmount, price.Amount},
            {Keys::Modifiers, ModifiersOf(row, Raw::LevelKeys)},
        };
        // try_emplace leaves the first entry in place and returns false when the level is taken,
        // so the later row is the one reported.
        if (!levels.try_emplace(level, entry).second) {
            errors.push_back(Duplicate(unit, table, Format("level={0}", level)));
        }
    }
}

void ReadPerks(const BlueprintId& unit, const Blueprint& table, OrderedMap<int, Entries>& branches, Errors& errors) {
    for (const BundleSnapshot& row : table.DataList()) {
        ParsedRowColumnsSet columns(table, row, errors);
        const int level = columns.Int(Raw::Level);
        const int branch = columns.Int(Raw::Branch);
        const BundleSnapshot entry{
            {Internal::Level, level}, {Internal::Branch, branch}, {Keys::Modifiers, ModifiersOf(row, Raw::PerkKeys)}};
        // The failure test has to come first, because `branches[branch]` creates the branch if it
        // is new. Levels need to be unique only within a branch: level 2 may stand in both branch
        // 1 and branch 2.
        if (!columns.Failed() && !branches[branch].try_emplace(level, entry).second) {
            errors.push_back(Duplicate(unit, table, Format("branch={0},level={1}", branch, level)));
        }
    }
}

} // namespace

UpgradableItemProgressionParser::UpgradableItemProgressionParser(const GameConfig& source)
    : _levelTables(Index(source.Blueprints.FindByTag(Raw::LevelsTag))),
      _perkTables(Index(source.Blueprints.FindByTag(Raw::PerksTag))) {}

Parsed<Maybe<BundleSnapshot>> UpgradableItemProgressionParser::Parse(const BlueprintId& unit) const {
    Errors errors;
    Entries levels;
    for (const Blueprint& table : FindBy(_levelTables, unit).GetOrElse({})) {
        ReadLevels(unit, table, levels, errors);
    }
    // Perk errors join the level errors here, so both kinds are reported together.
    const auto perks = StripErrorsOrDefault(ParsePerks(unit), errors);
    // Stops before the sequence check, which would otherwise complain about gaps left by dropped
    // rows. A unit that has perks but no level rows also ends here, with None.
    if (!errors.empty() || levels.empty()) {
        return UnlessFailed(std::move(errors), Maybe<BundleSnapshot>());
    }
    ValidateProgressionSequence(unit, levels, ProgressionStartLevel, unit.Value() + " progression", errors);
    BundleTable progression = ToList(levels);
    if (perks) {
        // The perks sit beside the numbered levels under a named key, so code that walks this
        // table must expect one entry that is not a level.
        progression.Add(Internal::PerkProgressions, *perks);
    }
    return UnlessFailed(std::move(errors), Some(BundleSnapshot(std::move(progression))));
}

Parsed<Maybe<BundleSnapshot>> UpgradableItemProgressionParser::ParsePerks(const BlueprintId& unit) const {
    Errors errors;
    OrderedMap<int, Entries> branches;
    for (const Blueprint& table : FindBy(_perkTables, unit).GetOrElse({})) {
        ReadPerks(unit, table, branches, errors);
    }
    if (!errors.empty() || branches.empty()) {
        return UnlessFailed(std::move(errors), Maybe<BundleSnapshot>());
    }
    Entries compiled;
    for (const auto& [branch, levels] : branches) {
        ValidateProgressionSequence(unit, levels, PerkStartLevel,
                                    Format("{0} perk progression (branch={1})", unit, branch), errors);
        // Each branch is measured against the first one only. Lengths 3, 3, 2 give one error,
        // while 3, 2, 2 give two.
        if (levels.size() != branches.begin()->second.size()) {
            errors.push_back({Source(unit), unit.Value() + " perk progression",
                              "All perk progression branches should have same length."});
        }
        compiled.Add(branch, BundleSnapshot(ToList(levels)));
    }
    return UnlessFailed(std::move(errors), Some(BundleSnapshot(ToList(compiled))));
}

UpgradableItemProgressionParser::TablesByUnit UpgradableItemProgressionParser::Index(const Blueprints& tables) {
    TablesByUnit index;
    for (const Blueprint& table : tables) {
        // Only the first row is asked for the unit, and a table without rows is ruled out before
        // that lookup. Tables whose unit is absent or blank are left out of the index without an
        // error.
        if (const auto unit = table.DataList().empty() ? Maybe<std::string>() : table.FindAsString(Raw::Unit);
            unit && !Text::IsBlank(*unit)) {
            index[BlueprintId(*unit)].push_back(table);
        }
    }
    return index;
}

} // namespace Qel::Lumo::Meta::Model
