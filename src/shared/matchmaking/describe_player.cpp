/*
 * Turns a player and the chosen start into the record a battle room receives. The robots come from
 * the drop team itself or, when only a name was given, from the predefined team of that name.
 */
#include "shared/matchmaking/describe_player.h"

#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/drop_team_name.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Shared {

MatchedPlayerData DescribePlayer(const StartDropTeam& start, const Model::LumoPlayer& player) {
    MatchedPlayerData data{Engine::Bundle()};
    data.SetPlayerName(player.Name());
    data.SetPlayerTeam("a");
    data.SetDivisionIndex(
        player.Leagues.Division().Map([](const auto& place) { return place.Division.DivisionIndex; }));
    data.SetPlayerBattlesCount(player.BattlesCount());
    if (start.IsDropTeam()) {
        data.SetDropTeam(start.Instance());
        data.SetPlayerFactionLevel(player.AccountProgression[start.Faction()].Level());
    } else {
        // One normalised name is both stored and looked up, so the record's name and its robots
        // agree.
        const std::string name = DropTeamName::NormalizeDropTeamName(start.Reference());
        data.SetDropTeamName(name);
        data.SetDropTeam(StartDropTeam::Create(*player.Config.Value, name).Instance());
        // A predefined team enters at level 1, whatever the player's own progress with a faction.
        data.SetPlayerFactionLevel(1);
    }
    return data;
}

} // namespace Qel::Lumo::Shared
