#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/parsed_row.h"
#include "meta_model/items/abilities/balance.h"

namespace Qel::Lumo::Meta::Model {

/// Where a row of a balance table stands. A main table has no branches.
struct ProgressionPosition {
    int Level = 0;
    int Branch = 0;

    auto operator<=>(const ProgressionPosition&) const = default;
};

namespace ItemProgressionParser {

ProgressionPosition ReadPosition(ParsedRowColumnsSet& columns);
/// The sorted levels must run from 1, without hole or duplicate.
Errors CheckSequence(const Blueprint& table, std::span<const ProgressionPosition> positions);

} // namespace ItemProgressionParser

namespace PerksProgressionParser {

ProgressionPosition ReadPosition(ParsedRowColumnsSet& columns);
/// The sorted levels must run from 1 without a hole, and so must the branches of each level after the first.
Errors CheckSequence(const Blueprint& table, std::span<const ProgressionPosition> positions);

} // namespace PerksProgressionParser

/// Compiles a main table and its optional "_perks" companion into one blueprint that stores a `TProgression`.
template <class TProgression>
struct BalanceConfigParser {
    using MainEntry = typename TProgression::MainEntry;
    using PerkEntry = typename TProgression::PerkEntry;

    /// What the compiled blueprint gets besides its progression and its table's tags.
    BundleSnapshot extraData;
    Maybe<Tag> extraTag;
    /// Checks that no column type can express. They throw, which ends the compilation.
    std::function<void(const MainEntry&)> checkMain = [](const MainEntry&) {};
    std::function<void(const PerkEntry&)> checkPerk = [](const PerkEntry&) {};

    Parsed<Blueprints> Parse(const GameConfig& rawConfig, const Blueprints& mainTables,
                             SpentBlueprintIds& outWasteBlueprints) const {
        Errors errors;
        Blueprints compiled;
        for (const Blueprint& table : mainTables) {
            const BlueprintId perksId(table.Id().Value() + "_perks");
            if (const auto blueprint = ValidationHelpers::StripErrors(
                    ParseProgression(table, rawConfig.Blueprints.FindById(perksId)), errors)) {
                compiled.push_back(*blueprint);
                outWasteBlueprints.insert(table.Id());
                outWasteBlueprints.insert(perksId);
            }
        }
        return UnlessFailed(std::move(errors), std::move(compiled));
    }

private:
    template <class TEntry>
    using Row = std::pair<ProgressionPosition, TEntry>;

    /// The table's rows by level and branch, or none after adding its errors.
    template <class TEntry>
    static std::vector<Row<TEntry>> ParseRows(const Blueprint& table, auto readPosition, auto checkSequence,
                                              Errors& errors) {
        auto parsed = ParsedRow::Parse(table, [&](ParsedRowColumnsSet& columns) {
            Row<TEntry> row{readPosition(columns), {}};
            BalanceFields fields(columns);
            row.second.List(fields);
            return row;
        });
        if (parsed.CollectErrorsTo(errors)) {
            return {};
        }
        auto rows = std::move(parsed).Model();
        std::ranges::stable_sort(rows, {}, &Row<TEntry>::first);
        std::vector<ProgressionPosition> positions(rows.size());
        std::ranges::transform(rows, positions.begin(), &Row<TEntry>::first);
        return ValidationHelpers::StripErrorsOrDefault(UnlessFailed(checkSequence(table, positions), std::move(rows)),
                                                       errors);
    }

    Parsed<Blueprint> ParseProgression(const Blueprint& mainTable, const Maybe<Blueprint>& perksTable) const {
        Errors errors;
        TProgression progression;
        const auto mainRows = ParseRows<MainEntry>(mainTable, ItemProgressionParser::ReadPosition,
                                                   ItemProgressionParser::CheckSequence, errors);
        if (perksTable) {
            progression.Perk = typename TProgression::Branches();
            for (const auto& [position, entry] : ParseRows<PerkEntry>(*perksTable, PerksProgressionParser::ReadPosition,
                                                                      PerksProgressionParser::CheckSequence, errors)) {
                checkPerk(entry);
                (*progression.Perk)[position.Branch].push_back({position.Level, entry});
            }
        }
        if (!errors.empty()) {
            return errors;
        }
        for (const auto& [position, entry] : mainRows) {
            checkMain(entry);
            progression.Main.push_back({position.Level, entry});
        }
        TagSet tags = mainTable.Tags();
        extraTag.Just([&tags](const Tag& tag) { tags.insert(tag); });
        return Blueprint(mainTable.Id(), BundleCompanion::SetDto(Bundle(extraData), progression).CreateSnapshot(),
                         std::move(tags));
    }
};

} // namespace Qel::Lumo::Meta::Model
