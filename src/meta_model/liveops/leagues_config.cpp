/*
 * Builds the league ladder in two stages. Parse checks the raw table and stores it as a DTO inside
 * a blueprint; CreateFrom later turns that DTO into the config used at run time, with indices,
 * ranks and ranges of marks. The order of the rows is the order of the ladder, from lowest to
 * highest, and all the derived numbers rest on it. Of the lookups by id or index, the Find forms
 * return none on a miss and the Get forms fail.
 */
#include "meta_model/liveops/leagues_config.h"

#include <algorithm>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const BundleKey LeagueKey{"League"};
const BundleKey DivisionKey{"Division"};
const BundleKey MarksKey{"Marks"};
const BundleKey MarksPerWinKey{"MarksPerWin"};
const BundleKey MarksPerLoseKey{"MarksPerLose"};
const BundleKey MarksPerDrawKey{"MarksPerDraw"};
const BundleKey RewardsKey{"Rewards"};
const BundleKey NameKey{"NameKey"};
const BundleKey UnlockFactionLevelKey{"UnlockFactionLevel"};

constexpr int MinMarksInDivision = 2;
constexpr int MaxMarksInDivision = 10;

LeaguesConfigDto::Division ParseLeagueDivision(RowReader row, RewardsIntermediateConfig& rewardsConfig,
                                               const std::vector<LeaguesConfigDto::Division>& earlier) {
    LeaguesConfigDto::Division division;
    division.LeagueId = row.String(LeagueKey);
    division.DivisionId = row.String(DivisionKey);
    division.MarksCount = row.Int(MarksKey, {}, MinMarksInDivision, MaxMarksInDivision);
    division.MarksPerWin = row.IntOpt(MarksPerWinKey).GetOrElse(0);
    division.MarksPerLose = row.IntOpt(MarksPerLoseKey).GetOrElse(0);
    division.MarksPerDraw = row.IntOpt(MarksPerDrawKey).GetOrElse(0);
    division.RewardsContainerId = row.StringOpt(RewardsKey);
    division.LocalizationKeyForName = row.String(NameKey);
    // The checks below compare values between cells and rows, so they are skipped when a cell of
    // this row could not be read. The partial division is still returned, and the recorded errors
    // mark the parse as failed.
    if (row.Failed()) {
        return division;
    }
    // The first division may lack a reward because players start there and are not paid for
    // entering. Each later one needs it, since ClaimRewards dereferences the container.
    if (division.RewardsContainerId) {
        row.Reward(RewardsKey, rewardsConfig);
    } else if (!earlier.empty()) {
        row.Fail(RewardsKey, Format("Only first division can be configured without rewards (league={0},division={1})",
                                    division.LeagueId, division.DivisionId));
    }
    // Case is ignored because LeaguesDivisionId lowercases its value: "Gold" and "gold" would
    // become one id, and a lookup would reach only the first of them.
    if (std::ranges::any_of(earlier, [&division](const auto& other) {
            return Text::EqualsIgnoreCase(other.DivisionId, division.DivisionId);
        })) {
        row.Fail(DivisionKey, "Duplicate value: " + division.DivisionId);
    }
    return division;
}

} // namespace

void LeaguesConfigDto::Division::Describe(Fields& fields) {
    fields("LeagueId", LeagueId);
    fields("DivisionId", DivisionId);
    fields("RewardsContainerId", RewardsContainerId);
    fields("MarksCount", MarksCount);
    fields("MarksPerWin", MarksPerWin);
    fields("MarksPerLose", MarksPerLose);
    fields("MarksPerDraw", MarksPerDraw);
    fields("LocalizationKeyForName", LocalizationKeyForName);
}

LeaguesConfigDto LeaguesConfigDto::From(const Blueprint& blueprint) {
    return BundleCompanion::GetDto<LeaguesConfigDto>(blueprint, LeaguesConfigKeys::LeaguesData);
}

void LeaguesConfigDto::Describe(Fields& fields) {
    fields("UnlockFactionLevel", UnlockFactionLevel);
    fields("Divisions", Divisions);
}

// Lowercasing here makes plain comparison of ids ignore case, wherever the text came from.
LeaguesLeagueId::LeaguesLeagueId(std::string_view value)
    : Value(Text::ToLower(Ensure::NotBlank(value, "League identfier can't be null or blank string"))) {}

LeaguesDivisionId::LeaguesDivisionId(std::string_view value)
    : Value(Text::ToLower(Ensure::NotBlank(value, "Division identifier can't be null or empty string"))) {}

// MaxMarksCount serves as the running sum while the divisions are laid end to end. Starting from
// 0, counts of 5, 5 and 10 give the ranges 1 to 5, 6 to 10 and 11 to 20, and a final maximum of
// 20.
LeaguesConfig LeaguesConfig::CreateFrom(const LeaguesConfigDto& configDto, const RewardsCollection& rewardsCollection) {
    LeaguesConfig config;
    config.UnlockFactionLevel = configDto.UnlockFactionLevel;
    int rank = 0;
    for (const auto& row : configDto.Divisions) {
        const LeaguesLeagueId league(row.LeagueId);
        // A league is new when it differs from the one just before, so the rows of a league must
        // stand together. Its rank starts at the number of its rows and counts down: three
        // divisions get 3, 2, 1, the highest on the ladder being 1.
        if (config.Leagues.empty() || config.Leagues.back() != league) {
            config.Leagues.push_back(league);
            rank = static_cast<int>(std::ranges::count_if(configDto.Divisions, [&league](const auto& other) {
                return LeaguesLeagueId(other.LeagueId) == league;
            }));
        }
        config.Divisions.push_back({
            .LeagueId = league,
            .DivisionId = LeaguesDivisionId(row.DivisionId),
            .DivisionIndex = static_cast<int>(config.Divisions.size()),
            .DivisionRank = rank--,
            .RewardsContainer =
                row.RewardsContainerId.Map([&](const std::string& id) { return rewardsCollection.GetById(id); }),
            .MarksRange = {config.MaxMarksCount + 1, config.MaxMarksCount + row.MarksCount},
            .MarksCount = row.MarksCount,
            .MarksPerWin = row.MarksPerWin,
            .MarksPerLose = row.MarksPerLose,
            .MarksPerDraw = row.MarksPerDraw,
            .LocalizationKeyForName = row.LocalizationKeyForName,
        });
        // Has to follow the push_back, because the range above is computed from the sum of the
        // earlier divisions alone.
        config.MaxMarksCount += row.MarksCount;
    }
    return config;
}

Maybe<LeaguesDivision> LeaguesConfig::FindDivisionById(const LeaguesDivisionId& divisionId) const {
    // For an unknown id, find returns the end, whose offset equals the size of the list.
    // FindDivisionByIndex rejects that index, so the result is none.
    return FindDivisionByIndex(
        static_cast<int>(std::ranges::find(Divisions, divisionId, &LeaguesDivision::DivisionId) - Divisions.begin()));
}

LeaguesDivision LeaguesConfig::GetDivisionById(const LeaguesDivisionId& divisionId) const {
    auto division = FindDivisionById(divisionId);
    Ensure::That(division.HasValue(), "Leagues division not found (division_id=" + divisionId.Value);
    return *std::move(division);
}

Maybe<LeaguesDivision> LeaguesConfig::FindDivisionByIndex(int divisionIndex) const {
    return divisionIndex >= 0 && divisionIndex < std::ssize(Divisions) ? Some(Divisions[divisionIndex]) : std::nullopt;
}

LeaguesDivision LeaguesConfig::GetDivisionByIndex(int divisionIndex) const {
    auto division = FindDivisionByIndex(divisionIndex);
    Ensure::That(division.HasValue(), Format("Leagues division not found (division_ix={0}", divisionIndex));
    return *std::move(division);
}

const LeaguesDivision& LeaguesConfig::GetDivisionByMarksCount(int marksCount) const {
    // Totals above the maximum count as the maximum and land in the last division. There is no
    // such cap below: a total under 1 lies in no range, so callers must keep it at 1 or more, as
    // ApplyMarks does by clamping.
    const int total = std::min(marksCount, MaxMarksCount);
    return At(Divisions, std::ranges::find_if(Divisions, [total](const LeaguesDivision& division) {
                             return division.MarksRange.Contains(total);
                         }) - Divisions.begin());
}

Parsed<Maybe<Blueprint>> LeaguesConfigParser::Parse(const GameConfig& source,
                                                    RewardsIntermediateConfig& rewardsConfig) {
    const auto table = source.Blueprints.FindById(LeaguesConfigKeys::LeaguesBlueprintId);
    // A configuration without this table simply has no leagues, which is not an error.
    if (!table) {
        return Maybe<Blueprint>();
    }
    Errors errors;
    LeaguesConfigDto ladder;
    for (const BundleSnapshot& cells : table->DataList()) {
        // The row is parsed before push_back appends it, so `ladder.Divisions` holds only the
        // earlier rows and a division is not compared with itself.
        ladder.Divisions.push_back(ParseLeagueDivision({cells, *table, errors}, rewardsConfig, ladder.Divisions));
    }
    // The unlock level belongs to the whole ladder but is read from the first row alone; values in
    // later rows are ignored. A table without rows gets an empty bundle, as it has no first row to
    // offer.
    const BundleSnapshot firstRow = table->DataList().empty() ? BundleSnapshot() : table->Data();
    ladder.UnlockFactionLevel = RowReader(firstRow, *table, errors).Int(UnlockFactionLevelKey, {}, 0);
    // The whole ladder goes under one key, the same one that LeaguesConfigDto::From reads.
    const Bundle data = BundleCompanion::SetDto(Bundle(), LeaguesConfigKeys::LeaguesData, ladder);
    return UnlessFailed(errors, Some(Blueprint(table->Id(), data.CreateSnapshot(), {})));
}

} // namespace Qel::Lumo::Meta::Model
