#pragma once

// Matchmaking: who plays which game: squads, matched players and the bots that fill a game, the room's description and
// the game's settings.

#include <array>
#include <string>
#include <variant>

#include "meta_model/items/drop_teams/matched_drop_team.h"
#include "meta_model/items/faction.h"
#include "shared/foundation/team.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/matchmaking/player_match_making_data.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// Who hosts a battle: a server for `None`, otherwise this process.
enum class SimulationKind : std::int32_t { None, FirstBattles, WithoutGeneratedBots, WithGeneratedBots };
QEL_ENUM_NAMES(SimulationKind, None, FirstBattles, WithoutGeneratedBots, WithGeneratedBots);

/// The robots that a player enters a battle with: a drop team, or the name of a predefined one.
class StartDropTeam {
public:
    StartDropTeam() = default;
    StartDropTeam(std::string reference, Model::Faction faction) : _team(std::move(reference)), _faction(faction) {}

    static StartDropTeam Create(Model::MatchedPlayerDropTeam dropTeam, Model::Faction faction);
    /// Throws for a name that the configuration lacks.
    static StartDropTeam Create(const Model::LumoGameConfig& config, const std::string& dropTeamName);

    bool IsDropTeam() const { return std::holds_alternative<Model::MatchedPlayerDropTeam>(_team); }
    bool IsDropTeamReference() const { return !IsDropTeam(); }
    const Model::MatchedPlayerDropTeam& Instance() const { return std::get<Model::MatchedPlayerDropTeam>(_team); }
    const std::string& Reference() const { return std::get<std::string>(_team); }
    Model::Faction Faction() const { return _faction; }

private:
    std::variant<std::string, Model::MatchedPlayerDropTeam> _team;
    Model::Faction _faction;
};

/// The next battle, and then the running one: `world.Get<GameRoomInfo>()`. A field keeps its value until it is written
/// again.
struct GameRoomInfo {
    std::string ServerAddress;
    int ServerPort = 0;
    std::string PlayerId;
    std::string PlayerName;
    std::string RoomId; ///< The game id; blank for none.
    std::string SceneName;
    Model::GameMode GameMode;
    Maybe<SquadData> SquadGoToBattleRequest;
    SimulationKind LocalNetworkSimulation = SimulationKind::None;
    bool PcControls = false;
    Maybe<PerformanceSettings> TrackPerformance;
    Maybe<int> SpawnCharacter; ///< A robot to spawn at once.
    StartDropTeam DropTeam;

    // The limits of a room that this process hosts.
    Maybe<int> MinPlayersCount;
    Maybe<int> MaxPlayersCount;
    Maybe<TimeSpan> WaitPlayersTime;

    // What analytics remembers of the battle.
    std::array<int, 5> Spawns{}; ///< The last slots chosen, written round and round.
    int StartBotCount = 0;
    int TimeToEndAfterJoin = 0; ///< Seconds.
    Shared::Team Team = Shared::Team::A;
    Shared::Team Poi; ///< Who defeated the boss.

    /// Forgets the spawns and the boss of the last battle.
    void Clear();
    void Spawn(int slot);

private:
    std::size_t _spawnIndex = 0;
};

} // namespace Qel::Lumo::Shared
