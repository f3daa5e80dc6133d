#include "client/battle/game/network/simulation_connection.h"

#include "base/random.h"
#include "client/meta/player_manager.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/drop_team_name.h"
#include "shared/matchmaking/bot_generator.h"
#include "shared/matchmaking/bot_name_generator.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/rules/game_server_client.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/game_room_info.h"
#include "shared/simulation/game_server_state_manager.h"
#include "shared/simulation/room.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/simulation/time_service.h"

namespace Qel::Lumo::Client {
namespace {

using Model::GameMode;
using Model::LumoGameConfig;

constexpr TimeSpan RoomTimeToLive = TimeSpan::FromHours(24);
constexpr TimeSpan OpenToJoinTime = TimeSpan::FromSeconds(30);
constexpr TimeSpan DefaultGameDuration = TimeSpan::FromMinutes(10);

/// Runs a room's meta commands on the local player, whoever they name.
class FakeGameServerClient : public IGameServerClient {
public:
    explicit FakeGameServerClient(LumoPlayerManager& playerManager) : _playerManager(playerManager) {}

    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId>, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override {
        co_await _playerManager.ExecuteCommand(std::move(command), transactionId.ToString());
    }

private:
    LumoPlayerManager& _playerManager;
};

/// The same, but for commands that name nobody.
class PassTroughGameServerClient final : public FakeGameServerClient {
public:
    using FakeGameServerClient::FakeGameServerClient;

    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override {
        if (playerIds.empty()) {
            return Task<>::FromResult();
        }
        return FakeGameServerClient::ExecutePlayerCommand(std::move(playerIds), std::move(transactionId),
                                                          std::move(command));
    }
};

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
        const std::string name = DropTeamName::NormalizeDropTeamName(start.Reference());
        data.SetDropTeamName(name);
        data.SetDropTeam(StartDropTeam::Create(*player.Config.Value, name).Instance());
        data.SetPlayerFactionLevel(1);
    }
    return data;
}

/// A predefined drop team that suits the players, at their levels. If none does, any as it is configured.
MatchedPlayerData CreateBot(int number, Random& random, const LumoGameConfig& config,
                            const MatchedPlayersSummary& players) {
    MatchedPlayerData data{Engine::Bundle()};
    data.SetPlayerTeam(number % 2 == 1 ? "b" : "a");
    data.SetIsBot(true);

    const auto& suited =
        BotGenerator::ResolveBotDropTeams(config, players.FactionLevelsCondition, players.BattlesCountCondition);
    if (suited.empty()) {
        const auto& all = config.BotsDropTeams.PredefinedDropTeams;
        const Model::PredefinedDropTeam& fallback = At(all, Random::Shared().Next(static_cast<int>(all.size())));
        data.SetPlayerName(Format("Bot #{0}", number));
        data.SetDropTeamName(fallback.Name);
        data.SetDropTeam(fallback.DropTeam);
        return data;
    }

    const Model::PredefinedDropTeam& selected = *At(suited, random.Next(static_cast<int>(suited.size())));
    Model::MatchedPlayerDropTeam::MembersBySlot members;
    for (const auto& [slot, member] : selected.DropTeam.Members) {
        members.Add(slot, BotGenerator::CreateMember(random, member, players, 0));
    }
    data.SetPlayerName(BotNameGenerator::GenerateName());
    data.SetDropTeamName(selected.Name);
    data.SetDropTeam(Model::MatchedPlayerDropTeam::Create(std::move(members)));
    return data;
}

TimeSpan GetWarmupTime(SimulationKind kind, const MatchedPlayersCollection& players,
                       const Model::WarmUpSettings& settings) {
    if (players.IsMaxMembersCountReached()) {
        return settings.MinWarmupTime;
    }
    return kind == SimulationKind::FirstBattles ? settings.EarlyBotOnlyBattlesWarmUpTime
                                                : settings.RegularBattlesWarmUpTime;
}

GameServerSettings ChooseSettings(const GameRoomInfo& battle, const MatchedPlayersCollection& players,
                                  const LumoGameConfig& config) {
    const bool isTdm = battle.GameMode == GameMode::TeamDeathMatch;
    return {.AllowCheats = battle.GameMode == GameMode::Tutorial,
            .WarmupTime = GetWarmupTime(battle.LocalNetworkSimulation, players, config.TypedSettings.WarmUpSettings),
            .GameDuration = isTdm ? config.TdmDuration().GetOrElse(DefaultGameDuration) : DefaultGameDuration,
            .StartGameAutomatically = battle.LocalNetworkSimulation != SimulationKind::WithoutGeneratedBots,
            .IsTutorialBattle = true};
}

std::unique_ptr<IGameServerClient> ChooseGameServerClient(SimulationKind kind, LumoPlayerManager& playerManager) {
    if (kind == SimulationKind::FirstBattles) {
        return std::make_unique<PassTroughGameServerClient>(playerManager);
    }
    return std::make_unique<FakeGameServerClient>(playerManager);
}

/// A room, and what it borrows.
struct Host {
    Host(RoomOptions options, const GameRoomInfo& battle, const Model::LumoPlayer& player,
         LumoPlayerManager& playerManager)
        : players(options.gameId, options.maxPlayersInRoom, SimulationConnection::MatchPlayers(battle, player)),
          gameServerClient(ChooseGameServerClient(battle.LocalNetworkSimulation, playerManager)),
          services{players, time, network, *gameServerClient, ChooseSettings(battle, players, *player.Config.Value)},
          room(std::move(options), players, stateManager, time, [this](Room& made, Contexts& contexts) {
              return GameModesFactory::CreateGameMode(made, contexts, services);
          }) {}

    TimeService time;
    NetworkMessageMap messageMap = RukMessageMapResolver::CollectFrom();
    SrvNetworkService network{messageMap};
    NullGameServerStateManager stateManager;
    MatchedPlayersCollection players;
    std::unique_ptr<IGameServerClient> gameServerClient;
    RoomServices services;
    Room room;
};

}

std::unique_ptr<InProcConnection> SimulationConnection::Create(const GameId& gameId, const GameRoomInfo& battle,
                                                               const Model::LumoPlayer& player,
                                                               LumoPlayerManager& playerManager) {
    RoomOptions options{.gameId = gameId,
                        .gameMode = battle.GameMode,
                        .gameMap = battle.SceneName,
                        .gameConfig = player.Config,
                        .maxPlayersInRoom =
                            Model::GameModeUtils::GetMaxPlayerCount(battle.GameMode, *player.Config.Value),
                        .ttl = RoomTimeToLive,
                        .prolongOnClientActivity = true,
                        .openToJoinTime = OpenToJoinTime};
    const auto host = std::make_shared<Host>(std::move(options), battle, player, playerManager);
    return std::make_unique<InProcConnection>(PlayerId(player.Id()), std::shared_ptr<Room>(host, &host->room),
                                              host->messageMap);
}

std::vector<MatchedPlayer> SimulationConnection::MatchPlayers(const GameRoomInfo& battle,
                                                              const Model::LumoPlayer& player) {
    const MatchedPlayerData local = DescribePlayer(battle.DropTeam, player);
    std::vector<MatchedPlayer> players{{PlayerId(player.Id()), local}};
    if (battle.LocalNetworkSimulation == SimulationKind::WithoutGeneratedBots) {
        return players;
    }

    const LumoGameConfig& config = *player.Config.Value;
    const auto summary =
        MatchedPlayersSummary::Collect(std::array{local}, &MatchedPlayerData::PlayerFactionLevel,
                                       &MatchedPlayerData::PlayerBattlesCount, &MatchedPlayerData::DropTeam);
    Random random;
    for (int number = 1; number < Model::GameModeUtils::GetMaxPlayerCount(battle.GameMode, config); ++number) {
        players.push_back({PlayerId(Guid::NewGuid().ToString()), CreateBot(number, random, config, summary)});
    }
    return players;
}

}
