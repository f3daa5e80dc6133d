/*
 * Describes how the zone components are laid out for the wire, and reads a contest zone's winner
 * from its scores. A team missing from a map counts as 0 both when writing and when judging the
 * result.
 */
#include "shared/rules/zone_components.h"

#include "shared/teams/team_utils.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

namespace {

int ValueFor(const OrderedMap<Team, int>& values, Team team) {
    return FindBy(values, team).GetOrElse(0);
}

/// The score and the robot count of team A, then those of team B.
struct TeamByTeam {
    // Neither team ids nor a count are on the wire, so Read and Write must keep the same order.
    // Scores {A: 3} with robots {A: 2, B: 1} are written as 3, 2, 0, 1, and reading them creates a
    // score entry of 0 for B.
    static void Read(IDataReader& reader, ContestZoneScoreComponent& zone) {
        for (const Team team : Team::PlayerTeamList) {
            zone.score[team] = reader.ReadInt();
            zone.playerCount[team] = reader.ReadInt();
        }
    }

    static void Write(IDataWriter& writer, const ContestZoneScoreComponent& zone) {
        for (const Team team : Team::PlayerTeamList) {
            writer.WriteInt(ValueFor(zone.score, team));
            writer.WriteInt(ValueFor(zone.playerCount, team));
        }
    }
};

} // namespace

void ContestZoneSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("Data", Data).NotInSchema();
}

void ContestZoneStateComponent::DescribeWire(WireLayout& wire) {
    wire("stateInt", State).NotInSchema();
    wire("eventCount", eventCount);
    wire("stateSwitchTime", stateSwitchTime);
    wire("teamABlockedAreaCount", teamABlockedAreaCount);
    wire("teamBBlockedAreaCount", teamBBlockedAreaCount);
}

// Any score above zero wins, not the higher one; the list's order would decide between two.
Team ContestZoneScoreComponent::GetWinningTeam() const {
    for (const Team team : Team::PlayerTeamList) {
        if (ValueFor(score, team) > 0) {
            return team;
        }
    }
    return Team::None;
}

// Scores {A: 4} give A a Win and B a Lose; an empty map gives both a Draw.
ContestZoneScoreComponent::MatchResult ContestZoneScoreComponent::GetMatchResultForTeam(Team team) const {
    if (ValueFor(score, team) > 0) {
        return MatchResult::Win;
    }
    return ValueFor(score, TeamUtils::GetEnemyTeam(team)) > 0 ? MatchResult::Lose : MatchResult::Draw;
}

void ContestZoneScoreComponent::DescribeWire(WireLayout& wire) {
    // The codec covers the whole component under one name, so equality has to look at both maps; a
    // change in robot count alone makes two values differ.
    wire.As<TeamByTeam>("teams", *this).NotInSchema().EqualWhen([](const auto& a, const auto& b) {
        return AreIdentical(a.score, b.score) && AreIdentical(a.playerCount, b.playerCount);
    });
    wire.Local("score", "Dictionary`2");
    wire.Local("playerCount", "Dictionary`2");
}

void BlockedMapAreaComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
}

void DeathZoneComponent::DescribeWire(WireLayout& wire) {
    wire("center", center).EqualWhen(std::equal_to<>());
    wire("size", size).EqualWhen(std::equal_to<>());
    wire("type", type).TypeNamed("Type");
    wire("activeAtStart", activeAtStart);
    wire("id", id);
}

} // namespace Qel::Lumo::Shared
