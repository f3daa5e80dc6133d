/*
 * Builds the robots a player starts with and keeps the room's short record of recent spawns.
 */
#include "shared/matchmaking/game_room_info.h"

#include "meta_model/config/lumo_game_config.h"

namespace Qel::Lumo::Shared {

StartDropTeam StartDropTeam::Create(Model::MatchedPlayerDropTeam dropTeam, Model::Faction faction) {
    StartDropTeam start;
    start._team = std::move(dropTeam);
    start._faction = faction;
    return start;
}

StartDropTeam StartDropTeam::Create(const Model::LumoGameConfig& config, const std::string& dropTeamName) {
    const Model::PredefinedDropTeam& predefined = config.PredefinedDropTeams.at(dropTeamName);
    return Create(predefined.DropTeam, predefined.Faction);
}

void GameRoomInfo::Clear() {
    Poi = Shared::Team::None;
    Spawns = {};
    // Starts over with the array, so the next battle's first spawn lands in entry 0.
    _spawnIndex = 0;
}

void GameRoomInfo::Spawn(int slot) {
    Spawns[_spawnIndex] = slot;
    // With five entries, index 4 is followed by 0, and a sixth spawn replaces the first.
    _spawnIndex = (_spawnIndex + 1) % Spawns.size();
}

} // namespace Qel::Lumo::Shared
