#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "shared/foundation/ids.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Shared {

/// Decides the team of a joining player, and gives the same answer when that player joins again.
class ITeamManager {
public:
    virtual ~ITeamManager() = default;
    virtual std::span<const Team> GetGameTeams() const = 0;
    virtual Team GetPlayerTeam(const PlayerId& playerId) = 0;
};

/// Gives every player a team of their own, from id 1 up. Its game teams tell only how many there can be.
class UniqueAssignTeamManager final : public ITeamManager {
public:
    explicit UniqueAssignTeamManager(int maxTeamsCount) : _gameTeams(maxTeamsCount, Team(0)) {}

    std::span<const Team> GetGameTeams() const override { return _gameTeams; }
    Team GetPlayerTeam(const PlayerId& playerId) override;

private:
    std::unordered_map<PlayerId, Team> _playerTeams;
    std::vector<Team> _gameTeams;
};

/// Puts players into teams A and B in turn.
class RoundRobinAssignTeamManager final : public ITeamManager {
public:
    explicit RoundRobinAssignTeamManager(std::span<const Team> gameTeams)
        : _gameTeams(gameTeams.begin(), gameTeams.end()) {}

    std::span<const Team> GetGameTeams() const override { return _gameTeams; }
    Team GetPlayerTeam(const PlayerId& playerId) override;

private:
    std::unordered_map<PlayerId, Team> _playerTeams;
    std::vector<Team> _gameTeams;
};

} // namespace Qel::Lumo::Shared
