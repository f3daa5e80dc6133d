/*
 * Sets up a battle whose room runs inside the client's process. The local player is described
 * first and bots fill the other places unless the battle asks for none; the list, the options and
 * the settings then make a `Host`, which holds the room together with the client that runs its
 * meta commands. The returned connection owns that host through its room pointer and, after each
 * of the room's frames, runs the commands that the room queued. Creation must happen on the
 * client's thread, because the command client remembers the thread it was made on.
 */
#include "client/battle/game/network/simulation_connection.h"

#include <mutex>
#include <thread>

#include "base/random.h"
#include "client/meta/player_manager.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/matchmaking/bot_generator.h"
#include "shared/matchmaking/bot_name_generator.h"
#include "shared/matchmaking/describe_player.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/hosted_room.h"

namespace Qel::Lumo::Client {
namespace {

using Model::GameMode;
using Model::LumoGameConfig;

constexpr TimeSpan RoomTimeToLive = TimeSpan::FromHours(24);
constexpr TimeSpan OpenToJoinTime = TimeSpan::FromSeconds(30);

/// Runs a room's meta commands on the local player, whoever they name: through the meta server's channel for battles
/// where there is one, and else as the player. They run on the client's thread: those that the room asks for on its own
/// thread wait until its frame has finished (`RunAsked`), and run in the order asked.
class LocalGameServerClient final : public IGameServerClient {
public:
    /// `skipsNobody`: a command that names nobody is not run.
    LocalGameServerClient(LumoPlayerManager& playerManager, IGameServerClient* metaServer, bool skipsNobody)
        : _playerManager(playerManager), _metaServer(metaServer), _skipsNobody(skipsNobody) {}

    // On the client's thread the command starts at once and the caller gets its own task. On
    // another thread it is only queued, and the task returned completes after a later `RunAsked`
    // has run it.
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override {
        if (_skipsNobody && playerIds.empty()) {
            return Task<>::FromResult();
        }
        if (std::this_thread::get_id() == _clientThread) {
            // A local is enough here: `Execute` moves the arguments on into the call it makes, so
            // the task returned does not refer to `asked`.
            Asked asked(std::move(playerIds), std::move(transactionId), std::move(command));
            return Execute(asked);
        }
        const std::scoped_lock lock(_mutex);
        Asked& asked = _asked.emplace_back(std::move(playerIds), std::move(transactionId), std::move(command));
        // The task is taken while the lock is still held, since another thread's `emplace_back` or
        // `RunAsked` could move the element that the reference names.
        return asked.done.GetTask();
    }

    void RunAsked() {
        std::vector<Asked> asked;
        {
            const std::scoped_lock lock(_mutex);
            // The list is emptied under the lock and run outside it, so the room's thread can go
            // on queueing while commands run; what it adds meanwhile waits for the next call.
            asked = std::exchange(_asked, {});
        }
        for (Asked& one : asked) {
            Task<> run;
            try {
                run = Execute(one);
            } catch (...) {
                // `Execute` can throw before there is a task to follow. The error then goes to the
                // one who asked for this command, and those behind it still run.
                one.done.TrySetException(std::current_exception());
                continue;
            }
            // Nothing waits for the result here: commands start in the order asked, but a slow one
            // does not hold back the next. `Forward` takes `done` by value because `asked` is gone
            // when this method returns, perhaps before the command ends.
            Forward(std::move(run), one.done);
        }
    }

private:
    // A command that waits for the client's thread, with the source of the task that its asker
    // already holds.
    struct Asked {
        Asked(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId, Engine::AnyCommand command)
            : playerIds(std::move(playerIds)), transactionId(std::move(transactionId)), command(std::move(command)) {}

        std::vector<Engine::PlayerId> playerIds;
        Engine::TransactionId transactionId;
        Engine::AnyCommand command;
        TaskSource<> done;
    };

    // Moves everything but `done` out of `asked`, so it may be called once for each command.
    Task<> Execute(Asked& asked) {
        if (_metaServer != nullptr) {
            return _metaServer->ExecutePlayerCommand(std::move(asked.playerIds), std::move(asked.transactionId),
                                                     std::move(asked.command));
        }
        return ExecuteAsPlayer(&_playerManager, std::move(asked.transactionId), std::move(asked.command));
    }

    /// A command abandoned abandons the room's task too, as it would were the room awaiting it.
    static Task<> Forward(Task<> run, TaskSource<> done) {
        try {
            co_await run;
        } catch (...) {
            done.TrySetException(std::current_exception());
            co_return;
        }
        done.TrySetResult();
    }

    // Takes its arguments by value, so that they live in the coroutine until the command ends, and
    // the manager as a pointer, which must stay valid as long.
    static Task<> ExecuteAsPlayer(LumoPlayerManager* playerManager, Engine::TransactionId transactionId,
                                  Engine::AnyCommand command) {
        co_await playerManager->ExecuteCommand(std::move(command), transactionId.ToString());
    }

    LumoPlayerManager& _playerManager;
    // Null when there is no meta server channel; commands then run directly on the player manager.
    IGameServerClient* _metaServer;
    const bool _skipsNobody;
    // Decides between running and queueing, so the object has to be made on the thread that later
    // calls `RunAsked`.
    const std::thread::id _clientThread = std::this_thread::get_id();
    std::mutex _mutex;
    std::vector<Asked> _asked;
};

/// A predefined drop team that suits the players, at their levels. If none does, any as it is configured.
MatchedPlayerData CreateBot(int number, Random& random, const LumoGameConfig& config,
                            const MatchedPlayersSummary& players) {
    MatchedPlayerData data{Engine::Bundle()};
    // Teams alternate by number: bots 1, 2 and 3 go to "b", "a" and "b".
    data.SetPlayerTeam(number % 2 == 1 ? "b" : "a");
    data.SetIsBot(true);

    const auto& suited =
        BotGenerator::ResolveBotDropTeams(config, players.FactionLevelsCondition, players.BattlesCountCondition);
    if (suited.empty()) {
        const auto& all = config.BotsDropTeams.PredefinedDropTeams;
        // Needs at least one predefined drop team in the config, as there is nothing else left to
        // choose from.
        const Model::PredefinedDropTeam& fallback = At(all, Random::Shared().Next(static_cast<int>(all.size())));
        data.SetPlayerName(Format("Bot #{0}", number));
        data.SetDropTeamName(fallback.Name);
        data.SetDropTeam(fallback.DropTeam);
        return data;
    }

    const Model::PredefinedDropTeam& selected = *At(suited, random.Next(static_cast<int>(suited.size())));
    Model::MatchedPlayerDropTeam::MembersBySlot members;
    for (const auto& [slot, member] : selected.DropTeam.Members) {
        // The bot keeps the slots of the chosen team, while each member is made anew from its
        // configured one and the players' summary.
        members.Add(slot, BotGenerator::CreateMember(random, member, players, 0));
    }
    data.SetPlayerName(BotNameGenerator::GenerateName());
    data.SetDropTeamName(selected.Name);
    data.SetDropTeam(Model::MatchedPlayerDropTeam::Create(std::move(members)));
    return data;
}

// A full room has nobody to wait for and takes the shortest time whatever its kind; the kind
// matters only while places are free.
TimeSpan GetWarmupTime(SimulationKind kind, bool isFull, const Model::WarmUpSettings& settings) {
    if (isFull) {
        return settings.MinWarmupTime;
    }
    return kind == SimulationKind::FirstBattles ? settings.EarlyBotOnlyBattlesWarmUpTime
                                                : settings.RegularBattlesWarmUpTime;
}

GameServerSettings ChooseSettings(const GameRoomInfo& battle, bool isFull, const LumoGameConfig& config,
                                  bool allowsCheats) {
    // A tutorial allows cheats even if the caller does not, and a room without generated bots does
    // not start its game by itself.
    return {.AllowCheats = allowsCheats || battle.GameMode == GameMode::Tutorial,
            .WarmupTime = GetWarmupTime(battle.LocalNetworkSimulation, isFull, config.TypedSettings.WarmUpSettings),
            .GameDuration = HostedRoom::GameDuration(battle.GameMode, config),
            .StartGameAutomatically = battle.LocalNetworkSimulation != SimulationKind::WithoutGeneratedBots,
            .IsTutorialBattle = true};
}

/// A room, and its way to the player.
struct Host {
    Host(const RoomOptions& options, const GameRoomInfo& battle, const std::vector<MatchedPlayer>& players,
         LumoPlayerManager& playerManager, IGameServerClient* metaServer, bool allowsCheats)
        : gameServerClient(playerManager, metaServer, battle.LocalNetworkSimulation == SimulationKind::FirstBattles),
          room(options, players, gameServerClient,
               ChooseSettings(battle, std::ssize(players) >= options.maxPlayersInRoom, *options.gameConfig.Value,
                              allowsCheats)) {}

    // Declared before `room`, which is given a reference to it: members are made in this order and
    // destroyed in reverse, so the client exists for the room's whole life.
    LocalGameServerClient gameServerClient;
    HostedRoom room;
};

} // namespace

std::unique_ptr<InProcConnection> SimulationConnection::Create(const GameId& gameId, const GameRoomInfo& battle,
                                                               const Model::LumoPlayer& player,
                                                               LumoPlayerManager& playerManager,
                                                               IGameServerClient* metaServer, bool allowsCheats) {
    RoomOptions options{.gameId = gameId,
                        .gameMode = battle.GameMode,
                        .gameMap = battle.SceneName,
                        .gameConfig = player.Config,
                        .maxPlayersInRoom =
                            Model::GameModeUtils::GetMaxPlayerCount(battle.GameMode, *player.Config.Value),
                        .ttl = RoomTimeToLive,
                        .prolongOnClientActivity = true,
                        .openToJoinTime = OpenToJoinTime};
    const auto host =
        std::make_shared<Host>(options, battle, MatchPlayers(battle, player), playerManager, metaServer, allowsCheats);
    // The room pointer shares ownership of the whole host, so the connection keeps the command
    // client alive as well, and the callback can hold it as a plain pointer. The player manager
    // and the meta server are not owned: they must outlive the connection, which runs the callback
    // a last time as it is disposed.
    return std::make_unique<InProcConnection>(PlayerId(player.Id()), std::shared_ptr<Room>(host, &host->room.Get()),
                                              RukMessageMapResolver::CollectFrom(),
                                              [client = &host->gameServerClient] { client->RunAsked(); });
}

std::vector<MatchedPlayer> SimulationConnection::MatchPlayers(const GameRoomInfo& battle,
                                                              const Model::LumoPlayer& player) {
    const MatchedPlayerData local = DescribePlayer(battle.DropTeam, player);
    std::vector<MatchedPlayer> players{{PlayerId(player.Id()), local}};
    if (battle.LocalNetworkSimulation == SimulationKind::WithoutGeneratedBots) {
        return players;
    }

    const LumoGameConfig& config = *player.Config.Value;
    // Collected from the local player alone, so the bots are matched to that player's levels and
    // number of battles.
    const auto summary =
        MatchedPlayersSummary::Collect(std::array{local}, &MatchedPlayerData::PlayerFactionLevel,
                                       &MatchedPlayerData::PlayerBattlesCount, &MatchedPlayerData::DropTeam);
    Random random;
    // Starts at 1 because the local player already has a place: with a maximum of 10, bots 1 to 9
    // bring the list to 10, which `Host` then counts as full. A maximum of 1 adds no bots.
    for (int number = 1; number < Model::GameModeUtils::GetMaxPlayerCount(battle.GameMode, config); ++number) {
        players.push_back({PlayerId(Guid::NewGuid().ToString()), CreateBot(number, random, config, summary)});
    }
    return players;
}

} // namespace Qel::Lumo::Client
