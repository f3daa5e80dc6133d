#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "meta_model/config/interval.h"
#include "meta_model/config/parsed.h"
#include "meta_model/economy/rewards_container.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

namespace LeaguesConfigKeys {

inline const BlueprintId LeaguesBlueprintId{"leagues"};
inline const BundleKey LeaguesData{"data"};

} // namespace LeaguesConfigKeys

/// The ladder as the compiled configuration stores it.
struct LeaguesConfigDto {
    /// One row of the table.
    struct Division {
        std::string LeagueId;
        std::string DivisionId;
        Maybe<std::string> RewardsContainerId;
        int MarksCount = 0;
        int MarksPerWin = 0;
        int MarksPerLose = 0;
        int MarksPerDraw = 0;
        std::string LocalizationKeyForName;

        void Describe(Fields& fields);
    };

    int UnlockFactionLevel = 0;
    std::vector<Division> Divisions;

    /// The record of a compiled leagues blueprint.
    static LeaguesConfigDto From(const Blueprint& blueprint);

    void Describe(Fields& fields);
};

/// Names a league, in lower case.
struct LeaguesLeagueId {
    explicit LeaguesLeagueId(std::string_view value);

    std::string Value;

    bool operator==(const LeaguesLeagueId&) const = default;
};

/// Names a division, in lower case.
struct LeaguesDivisionId {
    explicit LeaguesDivisionId(std::string_view value);

    std::string Value;

    std::string ToString() const { return "LeaguesDivisionId(" + Value + ")"; }
    bool operator==(const LeaguesDivisionId&) const = default;
};

/// One rung of the ladder.
struct LeaguesDivision {
    LeaguesLeagueId LeagueId;
    LeaguesDivisionId DivisionId;
    /// From 0 at the foot of the ladder.
    int DivisionIndex = 0;
    /// Counts down to 1 at the top of its league.
    int DivisionRank = 0;
    /// Only the first division may have none.
    Maybe<Model::RewardsContainer> RewardsContainer;
    /// The totals of marks that lie in it.
    Interval<int> MarksRange;
    int MarksCount = 0;
    int MarksPerWin = 0;
    int MarksPerLose = 0;
    int MarksPerDraw = 0;
    std::string LocalizationKeyForName;
};

/// The ladder of divisions that players climb with marks, lowest first.
struct LeaguesConfig {
    std::vector<LeaguesDivision> Divisions;
    /// Counted from 0.
    int UnlockFactionLevel = 0;
    std::vector<LeaguesLeagueId> Leagues;
    int MaxMarksCount = 0;

    static LeaguesConfig CreateFrom(const LeaguesConfigDto& configDto, const RewardsCollection& rewardsCollection);

    Maybe<LeaguesDivision> FindDivisionById(const LeaguesDivisionId& divisionId) const;
    LeaguesDivision GetDivisionById(const LeaguesDivisionId& divisionId) const;
    Maybe<LeaguesDivision> FindDivisionByIndex(int divisionIndex) const;
    LeaguesDivision GetDivisionByIndex(int divisionIndex) const;
    /// A total beyond the ladder lies in its last division.
    const LeaguesDivision& GetDivisionByMarksCount(int marksCount) const;
};

namespace LeaguesConfigParser {

/// Without the table "leagues" there is no blueprint, and no error.
Parsed<Maybe<Blueprint>> Parse(const GameConfig& source, RewardsIntermediateConfig& rewardsConfig);

} // namespace LeaguesConfigParser

} // namespace Qel::Lumo::Meta::Model
