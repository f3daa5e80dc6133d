#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

#include "base/hash.h"

namespace Qel::Lumo::Shared {

/// A side of a battle; `None` by default. In a free-for-all every player has a team of their own, from id 1 up.
class Team {
public:
    /// The side of the turret boss.
    static const Team Evil;
    static const Team None;
    static const Team A;
    static const Team B;

    static constexpr int PlayerTeamsCount = 2;
    static const std::array<Team, PlayerTeamsCount> PlayerTeamList;
    static const std::array<Team, PlayerTeamsCount> TeamDeathMatchTeams;
    static const std::array<Team, PlayerTeamsCount> BeaconRushTeams;

    constexpr Team() = default;
    constexpr explicit Team(std::int32_t id) : _id(id) {}

    constexpr std::int32_t Id() const { return _id; }
    /// Also true for the teams of a free-for-all, unlike `TeamUtils::IsPlayerTeam`.
    constexpr bool IsPlayerTeam() const { return _id >= 0; }
    std::string Name() const { return ToShortString(); }
    /// "A", or "T#4" for a team without a name.
    std::string ToShortString() const;
    /// "Team(A)".
    std::string ToString() const;
    std::size_t GetHashCode() const { return static_cast<std::size_t>(_id); }

    constexpr auto operator<=>(const Team&) const = default;

private:
    std::int32_t _id = -1;
};

inline constexpr Team Team::Evil{-2};
inline constexpr Team Team::None{-1};
inline constexpr Team Team::A{0};
inline constexpr Team Team::B{1};
inline constexpr std::array<Team, Team::PlayerTeamsCount> Team::PlayerTeamList{A, B};
inline constexpr std::array<Team, Team::PlayerTeamsCount> Team::TeamDeathMatchTeams = PlayerTeamList;
inline constexpr std::array<Team, Team::PlayerTeamsCount> Team::BeaconRushTeams = PlayerTeamList;

/// How two entities stand to each other.
enum class Union : std::uint8_t { Neutral, Union, Enemy };

} // namespace Qel::Lumo::Shared
