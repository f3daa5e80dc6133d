/*
 * Derives a new player's team from the number already stored: the first gets id 1 or A, the second
 * id 2 or B. `try_emplace` keeps an existing entry, and entries are not removed.
 */
#include "shared/teams/team_managers.h"

namespace Qel::Lumo::Shared {

Team UniqueAssignTeamManager::GetPlayerTeam(const PlayerId& playerId) {
    return _playerTeams.try_emplace(playerId, static_cast<int>(_playerTeams.size()) + 1).first->second;
}

Team RoundRobinAssignTeamManager::GetPlayerTeam(const PlayerId& playerId) {
    return _playerTeams.try_emplace(playerId, _playerTeams.size() % 2 == 0 ? Team::A : Team::B).first->second;
}

} // namespace Qel::Lumo::Shared
