/*
 * Reads the positions of progression rows, checks that they form an unbroken sequence, and reads
 * balance cells by the type of the field they fill. An item table has one position per level, a
 * perk table one per branch and level. The sequence checks compare neighbours only, so they depend
 * on the order of the positions they are given. BalanceFields chooses a Read overload by field
 * type when it walks a table row.
 */
#include "meta_model/items/abilities/balance_parser.h"

#include "meta_model/config/collections.h"
#include "meta_model/items/abilities/life_steal.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using ValidationHelpers::ErrorAt;

constexpr int StartLevel = 1;
constexpr int StartBranch = 1;

const BundleKey LevelKey{"level"};
const BundleKey BranchKey{"branch"};

/// Words the errors of one table's sequence of levels or branches.
struct SequenceErrors {
    // Held by reference, so the table must outlive this object.
    const Blueprint& table;
    std::string_view subject;
    Errors errors;

    /// False, with an error, when the table is empty or does not begin at the first level.
    bool CheckStart(std::span<const ProgressionPosition> positions) {
        if (positions.empty()) {
            // Ends the checks for an empty table, whose first position cannot be read.
            errors.push_back({ValidationHelpers::Source(table), "Blueprint", "Blueprint without any entry."});
        } else if (positions.front().Level != StartLevel) {
            WrongStart(LevelKey, StartLevel, positions.front().Level);
        }
        // Tells about this check alone only while no earlier error was added, so it has to be the
        // first call.
        return errors.empty();
    }

    void WrongStart(const BundleKey& column, int expected, int found) {
        errors.push_back(
            ErrorAt(table, column,
                    Format("{0} should start from {1} {2}, but {3} were found.", subject, expected, column, found)));
    }

    // One comparison finds holes and duplicates: 1 then 2 passes, while 1 then 3, 2 then 2 and 3
    // then 2 are errors.
    void CheckStep(const BundleKey& column, int previous, int next) {
        if (next - 1 != previous) {
            errors.push_back(ErrorAt(table, column,
                                     Format("{0} hole or duplicate were found between {1}: {2} and {3}", subject,
                                            column == LevelKey ? "levels" : "branches", previous, next)));
        }
    }

    // Takes the positions of a single level, at least one. Branches 1, 2, 3 pass; 1, 3 give one
    // error.
    void CheckBranches(std::span<const ProgressionPosition> level) {
        if (level.front().Branch != StartBranch) {
            WrongStart(BranchKey, StartBranch, level.front().Branch);
            // With a wrong start, the steps between the later branches are not reported.
            return;
        }
        for (std::size_t i = 1; i < level.size(); ++i) {
            CheckStep(BranchKey, level[i - 1].Branch, level[i].Branch);
        }
    }
};

} // namespace

ProgressionPosition ItemProgressionParser::ReadPosition(ParsedRowColumnsSet& columns) {
    // An item table has no branches, so the branch is left at its default.
    return {.Level = columns.Int(LevelKey, {}, 0)};
}

Errors ItemProgressionParser::CheckSequence(const Blueprint& table, std::span<const ProgressionPosition> positions) {
    SequenceErrors sequence{table, "Upgradable item progression"};
    if (sequence.CheckStart(positions)) {
        for (std::size_t i = 1; i < positions.size(); ++i) {
            sequence.CheckStep(LevelKey, positions[i - 1].Level, positions[i].Level);
        }
    }
    return sequence.errors;
}

ProgressionPosition PerksProgressionParser::ReadPosition(ParsedRowColumnsSet& columns) {
    // Kept in a local because the result lists the level first, while the branch is read first.
    const int branch = columns.Int(BranchKey, {}, 0);
    return {columns.Int(LevelKey, {}, 0), branch};
}

// Needs positions sorted by level, because the binary search below relies on it, and by branch
// within a level.
Errors PerksProgressionParser::CheckSequence(const Blueprint& table, std::span<const ProgressionPosition> positions) {
    SequenceErrors sequence{table, "Upgradable item perks progression"};
    if (!sequence.CheckStart(positions)) {
        return sequence.errors;
    }
    // Gives the first position above a level. For levels 1, 1, 2, 2, 4 the end of level 1 is index
    // 2 and the end of level 2 is index 4.
    const auto endOfLevel = [&](int level) {
        return std::ranges::upper_bound(positions, level, {}, &ProgressionPosition::Level);
    };
    for (auto first = endOfLevel(StartLevel); first != positions.end(); first = endOfLevel(first->Level)) {
        // A previous position exists because CheckStart made sure that the first one is at level
        // 1, and this one lies above it.
        sequence.CheckStep(LevelKey, std::prev(first)->Level, first->Level);
        // Once an error is found, branches are no longer compared, but level steps still are. With
        // levels 1, 2, 4, the step from 2 to 4 is reported and the branches of level 4 are
        // skipped.
        if (sequence.errors.empty()) {
            sequence.CheckBranches({first, endOfLevel(first->Level)});
        }
    }
    return sequence.errors;
}

// The Read overloads use the row without a test: BalanceFields calls them only when it has no
// record, and its constructors set one of the two.
void BalanceFields::Read(const BundleKey& column, float& value, Maybe<float> defaultValue) {
    value = _row->Float(column, defaultValue);
}

void BalanceFields::Read(const BundleKey& column, int& value, Maybe<int> defaultValue) {
    value = _row->Int(column, defaultValue);
}

void BalanceFields::Read(const BundleKey& column, std::uint32_t& value, Maybe<int> defaultValue) {
    // The cell is read as an int and converted modulo 2^32, so -1 becomes 4294967295.
    value = static_cast<std::uint32_t>(_row->Int(column, defaultValue));
}

void BalanceFields::Read(const BundleKey& column, bool& value, Maybe<bool> defaultValue) {
    value = _row->Bool(column, defaultValue);
}

void BalanceFields::Read(const BundleKey& column, std::string& value, const Maybe<std::string>& defaultValue) {
    value = _row->String(column, defaultValue);
}

void BalanceFields::Read(const BundleKey& column, IdList& value, const Maybe<std::string>& defaultValue) {
    // The default is text too and is split like a cell, so it has to be written with the same
    // separators.
    value = SplitList(_row->String(column, defaultValue));
}

// Accepts no default, so listing such a field with one does not compile.
void BalanceFields::Read(const BundleKey& column, LifeStealSpecialization& value, std::nullopt_t) {
    value = _row->Enum<LifeStealSpecialization>(column);
}

// The Maybe overloads take no default. An absent cell stays empty, which lets the balance lookup
// go on to a lower perk level or the item level's value.
void BalanceFields::Read(const BundleKey& column, Maybe<float>& value) {
    value = _row->FloatOpt(column);
}

void BalanceFields::Read(const BundleKey& column, Maybe<int>& value) {
    value = _row->IntOpt(column);
}

void BalanceFields::Read(const BundleKey& column, Maybe<std::uint32_t>& value) {
    value = _row->IntOpt(column).Map([](int number) { return static_cast<std::uint32_t>(number); });
}

void BalanceFields::Read(const BundleKey& column, Maybe<bool>& value) {
    value = _row->BoolOpt(column);
}

void BalanceFields::Read(const BundleKey& column, Maybe<std::string>& value) {
    value = _row->StringOpt(column);
}

void BalanceFields::Read(const BundleKey& column, Maybe<IdList>& value) {
    // Split only when the cell is given, so an absent list stays distinct from an empty one, which
    // would count as an override.
    value = _row->StringOpt(column).Map([](const std::string& text) { return SplitList(text); });
}

} // namespace Qel::Lumo::Meta::Model
