/*
 * Carries the level tables of the account and its factions through three forms: raw configuration,
 * the description used at run time, and intermediate blueprints. ExtractFromRawConfig checks the
 * raw tables and gathers their errors in one list, ConvertToIntermediateConfig writes the result
 * out, and ExtractFromIntermediateConfig reads it back with the reward containers looked up. Level
 * 0 exists only in the descriptions, whose default entry supplies it; the tables start at level 1.
 * A level therefore gets its number from its row's position, and rows must keep their order
 * throughout.
 */
#include "meta_model/liveops/progression_config.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"

namespace Qel::Lumo::Meta::Model {

namespace {

namespace Ids = Keys::AccountProgression;
namespace Columns = Keys::AccountProgression::RawConfig;

// Lets one template serve both kinds of table, since account entries have no Exp member to read or
// write.
template <class TEntry>
constexpr bool HasExp = std::same_as<TEntry, FactionProgressionDescription::Entry>;

/// Reads raw level tables into one list of errors.
struct LevelsParser {
    RewardsIntermediateConfig& rewardsConfig;
    DeferredValidation& deferredValidation;
    // Shared by the readers of all tables, so problems in several of them can be reported
    // together.
    Errors errors = {};

    // Appends to entries, which must already hold level 0, so that the first row gets Level 1.
    template <class TEntry>
    void ParseEntries(const Blueprint& table, std::vector<TEntry>& entries) {
        for (const BundleSnapshot& cells : table.DataList()) {
            RowReader row(cells, table, errors);
            TEntry entry;
            entry.Level = static_cast<int>(entries.size());
            if constexpr (HasExp<TEntry>) {
                entry.Exp = row.Int(Columns::Exp, {}, 1);
            }
            entry.Rewards = ParseReward({cells, table, errors}, entry.Level);
            entry.IconTemplate = row.StringOpt(Columns::IconTemplate);
            // A row with errors is added too, so the rows after it keep their level numbers.
            entries.push_back(std::move(entry));
        }
    }

    FactionProgressionDescription ParseFaction(const Blueprint& table) {
        using Entry = FactionProgressionDescription::Entry;
        // Made before the rows are read and asked afterwards whether it has failed, so that the
        // order of the thresholds is judged only if it has not.
        RowReader wholeTable(table, errors);
        FactionProgressionDescription faction;
        ParseEntries(table, faction.Entries);
        // Finds the first neighbours that do not strictly ascend, which the search for a level by
        // experience relies on. Level 0 with its 0 takes part. Thresholds 0, 100, 100 report the
        // duplicate 100, while 0, 200, 150 report the wrong order.
        const auto fault = std::ranges::adjacent_find(faction.Entries, std::greater_equal(), &Entry::Exp);
        if (!wholeTable.Failed() && fault != faction.Entries.end()) {
            wholeTable.Fail(Columns::Exp, fault[0].Exp == fault[1].Exp ? Format("Duplicate value: {0}", fault->Exp)
                                                                       : "Levels must be ordered by exp");
        }
        return faction;
    }

    RewardsContainer ParseReward(RowReader row, int level) {
        const auto named = row.StringOpt(Columns::RewardsContainerId);
        if (row.Failed()) {
            return {};
        }
        // A generated container is registered before the check below, which therefore serves both
        // cases.
        const std::string id = named ? *named : GenerateContainer(row.Table(), level);
        if (!rewardsConfig.Contains(id)) {
            row.Fail(Columns::RewardsContainerId, "Rewards container not found: " + id);
        }
        // Holds just the id at this stage; the container's content is looked up when the
        // intermediate form is read.
        return {id};
    }

    // Level 3 of a table "x" gets the id "x_generated_reward_3". The container has no rewards from
    // here, so whether it got any can only be judged later, in the registered check.
    std::string GenerateContainer(const Blueprint& table, int level) {
        const std::string id = Format("{0}_generated_reward_{1}", table.Id(), level);
        rewardsConfig.RegisterNewRewardsContainer(id);
        // Captures copies, because the check is kept beyond this call and the locals will be gone
        // when it runs.
        deferredValidation.Register([table, level, id](const DeferredValidationContext& context) {
            if (context.Rewards.GetRewardsCount(id) > 0) {
                return Errors{};
            }
            // The message counts levels as screens do, one above the index.
            return Errors{ValidationHelpers::ErrorAt(table, Columns::RewardsContainerId,
                                                     Format("There is no rewards for level {0}", level + 1))};
        });
        return id;
    }

    // A missing table is recorded and an empty result returned, so the caller can go on to the
    // other tables.
    Maybe<Blueprint> FindTable(const GameConfig& config, const BlueprintId& id, std::string_view owner) {
        const auto table = config.Blueprints.FindById(id);
        if (!table) {
            errors.push_back({"GameConfig", "", Format("There is no {0} progression config", owner)});
        }
        return table;
    }
};

// Generated container ids are written like named ones, so the reader need not tell them apart.
template <class TEntry>
Blueprint ToBlueprint(const BlueprintId& id, const std::vector<TEntry>& entries) {
    std::vector<BundleSnapshot> rows;
    // Leaves out level 0, which ReadEntries would otherwise count as level 1. The entries must not
    // be empty here.
    for (const TEntry& entry : std::span(entries).subspan(1)) {
        const Bundle row;
        if constexpr (HasExp<TEntry>) {
            row.Set(Columns::Exp, entry.Exp);
        }
        row.Set(Columns::RewardsContainerId, entry.Rewards.Id);
        BundleCompanion::SetIfPresent(row, Columns::IconTemplate, entry.IconTemplate);
        rows.push_back(row.CreateSnapshot());
    }
    return {id, std::move(rows), {}};
}

// The counterpart of ToBlueprint. It repeats none of the checks on thresholds or level counts, and
// relies on the ids being known to rewards.
template <class TEntry>
void ReadEntries(const Blueprint& table, const RewardsCollection& rewards, std::vector<TEntry>& entries) {
    for (const BundleSnapshot& row : table.DataList()) {
        TEntry entry;
        entry.Level = static_cast<int>(entries.size());
        if constexpr (HasExp<TEntry>) {
            entry.Exp = row[Columns::Exp].AsInt();
        }
        entry.Rewards = rewards.GetById(row[Columns::RewardsContainerId].AsString());
        entry.IconTemplate = row.FindAsString(Columns::IconTemplate);
        entries.push_back(std::move(entry));
    }
}

} // namespace

Parsed<AccountProgressionDescription>
AccountProgressionConfig::ExtractFromRawConfig(const GameConfig& config, RewardsIntermediateConfig& rewardsConfig,
                                               DeferredValidation& deferredValidation) {
    LevelsParser parser{rewardsConfig, deferredValidation};
    AccountProgressionDescription account;
    std::size_t factionLevels = 0;
    for (const Faction faction : Faction::All) {
        if (const auto table = parser.FindTable(config, Ids::FactionProgressionBlueprintId(faction), faction.Name())) {
            account.Factions.Add(faction, parser.ParseFaction(*table));
            factionLevels += table->DataList().size();
        }
    }
    if (const auto table = parser.FindTable(config, Ids::AccountProgressionBlueprintId, "account")) {
        parser.ParseEntries(*table, account.Entries);
    }
    // The account level is the sum of the faction levels, so factions with 10, 10 and 5 levels
    // need exactly 25 account rows. This is compared only without earlier errors, since a missing
    // table would upset the count as well.
    if (const std::size_t accountLevels = account.Entries.size() - 1;
        parser.errors.empty() && accountLevels != factionLevels) {
        return Error{ValidationHelpers::Source(Ids::AccountProgressionBlueprintId), "",
                     Format("Account levels count ({0}) should be equal to sum of faction levels count ({1})",
                            accountLevels, factionLevels)};
    }
    return UnlessFailed(parser.errors, std::move(account));
}

Blueprints AccountProgressionConfig::ConvertToIntermediateConfig(
    const AccountProgressionDescription& accountProgressionDescription) {
    Blueprints blueprints{ToBlueprint(Ids::AccountProgressionBlueprintId, accountProgressionDescription.Entries)};
    for (const auto& [faction, levels] : accountProgressionDescription.Factions) {
        blueprints.push_back(ToBlueprint(Ids::FactionProgressionBlueprintId(faction), levels.Entries));
    }
    return blueprints;
}

AccountProgressionDescription
AccountProgressionConfig::ExtractFromIntermediateConfig(const GameConfig& config, const RewardsCollection& rewards) {
    AccountProgressionDescription account;
    for (const Faction faction : Faction::All) {
        // The faction's description starts out with its default level 0, to which the rows are
        // appended.
        ReadEntries(config.Blueprints.GetById(Ids::FactionProgressionBlueprintId(faction)), rewards,
                    account.Factions[faction].Entries);
    }
    ReadEntries(config.Blueprints.GetById(Ids::AccountProgressionBlueprintId), rewards, account.Entries);
    return account;
}

} // namespace Qel::Lumo::Meta::Model
