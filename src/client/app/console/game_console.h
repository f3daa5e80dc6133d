#pragma once

#include "client/app/console/console_contexts.h"
#include "client/core/utils/lifetime_hooks.h"
#include "ecs_world/fwd.h"
#include "platform/services/di_container.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/team.h"
#include "shared/netcode/network_peer.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Shared {
class IBotManager;
class IPlayerActorReceiver;
class IResourceContextManager;
class ISoundService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class CameraManager;
class IDatabaseService;
class IGuiManager;
class IRoutineManager;

/// Stands between the battle and its connection, so that a developer can cut the battle off and let it back on.
class GameDeveloperConnection final : public IClientToServerConnection {
public:
    explicit GameDeveloperConnection(IClientToServerConnection& connection) : _connection(connection) {}

    bool IsSimulation() const override { return _connection.IsSimulation(); }
    std::string Address() const override { return _connection.Address(); }
    Maybe<int> Mtu() const override { return _connection.Mtu(); }
    Maybe<int> Ping() const override { return _connection.Ping(); }
    bool TakesMessages() const override { return _connection.TakesMessages(); }
    ConnectionState State() const override { return _connection.State(); }
    const ConnectionStatistics& Statistics() const override { return _connection.Statistics(); }

    /// Nothing while blocked.
    void EstablishConnection() override;
    void Disconnect(std::string_view reason) override { _connection.Disconnect(reason); }
    /// Lost while blocked.
    void SendReliable(const MessagePtr& message) override;
    void SendUnreliable(const MessagePtr& message) override;
    /// Nothing arrives while blocked.
    std::vector<MessagePtr> Service() override;
    void FrameSent() override { _connection.FrameSent(); }
    void Dispose() override { _connection.Dispose(); }

    /// Disconnects, and keeps the battle from connecting again until `ResumeNetworkActivity`.
    void BlockNetworkActivity();
    /// Lifts the block; the battle then reconnects by itself.
    void ResumeNetworkActivity() { _blockNetworkActivity = false; }
    bool IsBlocked() const { return _blockNetworkActivity; }

private:
    IClientToServerConnection& _connection;
    bool _blockNetworkActivity = false;
};

class GameDeveloperConsoleContext;

/// A battle command without argument: "Game." and its name runs it at once, "Game.Later." and its name after that
/// many seconds.
class GameDeveloperConsoleCommand {
public:
    static constexpr std::string_view Prefix = "Game.";
    static constexpr std::string_view PrefixLater = "Game.Later.";

    GameDeveloperConsoleCommand(std::string command, std::string description)
        : _command(std::move(command)), _description(std::move(description)) {}
    virtual ~GameDeveloperConsoleCommand() = default;

    virtual void Execute(Contexts& contexts) = 0;
    void RegisterIn(GameDeveloperConsoleContext& console);
    /// Waits that many seconds of the scheduler, then executes, unless the console context is gone by then.
    Routine LateExecuteProcess(float time, Contexts& contexts, std::weak_ptr<const int> console);

private:
    std::string _command;
    std::string _description;
};

/// A battle command with one argument, run at once only.
template <class TArg>
class GameDeveloperConsoleCommandWithArgument {
public:
    static constexpr std::string_view Prefix = "Game.";

    GameDeveloperConsoleCommandWithArgument(std::string command, std::string description)
        : _command(std::move(command)), _description(std::move(description)) {}
    virtual ~GameDeveloperConsoleCommandWithArgument() = default;

    virtual void Execute(Contexts& contexts, TArg arg) = 0;
    void RegisterIn(GameDeveloperConsoleContext& console);

private:
    std::string _command;
    std::string _description;
};

/// Kills the local player's robot in the room.
class KillSelfCommand final : public GameDeveloperConsoleCommand {
public:
    KillSelfCommand() : GameDeveloperConsoleCommand("Kill.Self", "Kills self") {}
    void Execute(Contexts& contexts) override;
};

/// Kills every bot's robot in the room.
class DestroyAllBotsCommand final : public GameDeveloperConsoleCommand {
public:
    DestroyAllBotsCommand() : GameDeveloperConsoleCommand("DestroyAllBots", "Destroy all bots") {}
    void Execute(Contexts& contexts) override;
};

/// Takes that much health from the local player's robot, not below 0. Nothing without a robot.
class ReduceHealthCommand final : public GameDeveloperConsoleCommandWithArgument<int> {
public:
    ReduceHealthCommand() : GameDeveloperConsoleCommandWithArgument("Health.Reduce", "Reduce health") {}
    void Execute(Contexts& contexts, int reduceAmount) override;
};

/// Ends the match with the local player as the winner, the loser, or nobody.
class EndGameCommand final : public GameDeveloperConsoleCommandWithArgument<MatchResult> {
public:
    EndGameCommand() : GameDeveloperConsoleCommandWithArgument("EndBattle", "End a match instantly") {}
    void Execute(Contexts& contexts, MatchResult result) override { ExecuteCommand(contexts, result); }
    /// Sends nothing outside the battle's main state. `InProgress` is no result.
    static void ExecuteCommand(Contexts& contexts, MatchResult result);
};

class DisableGameNetworkActivityDeveloperConsoleCommand final : public GameDeveloperConsoleCommand {
public:
    explicit DisableGameNetworkActivityDeveloperConsoleCommand(GameDeveloperConnection& connection)
        : GameDeveloperConsoleCommand("Disconnect", "Disconnects game from server and blocks network activity"),
          _connection(connection) {}
    void Execute(Contexts&) override { _connection.BlockNetworkActivity(); }

private:
    GameDeveloperConnection& _connection;
};

class EnableGameNetworkActivityDeveloperConsoleCommand final : public GameDeveloperConsoleCommand {
public:
    explicit EnableGameNetworkActivityDeveloperConsoleCommand(GameDeveloperConnection& connection)
        : GameDeveloperConsoleCommand("Connect", "Resumes game network activity"), _connection(connection) {}
    void Execute(Contexts&) override { _connection.ResumeNetworkActivity(); }

private:
    GameDeveloperConnection& _connection;
};

/// The team of a bot that a player of `own` asks for: the player's own, or for `Union::Enemy` the other side.
Team BotTeamFor(Team own, Union side);

/// The battle's commands, for as long as the battle lasts. Commands put off for later run on the main scope's
/// scheduler, so that withdrawing the commands does not cancel them; once the context itself is gone they do nothing.
class GameDeveloperConsoleContext final : public DeveloperConsoleContextBase, public IDisposable {
public:
    static constexpr std::string_view ResourcesContextName = "battleResourcesContext";

    struct Services {
        SceneWorld& world;
        /// The battle's.
        DiContainer& container;
        Contexts& contexts;
        IBotManager& botManager;
        IFinishGameService& finishGameService;
        IPlayerActorReceiver& playerActorReceiver;
        GameDeveloperConnection& connection;
        /// The main scope's.
        IRoutineManager& routineManager;
        IResourceContextManager& resourceContextManager;
        /// Where the robots of the bots that it makes are described.
        IDatabaseService& database;
        ISoundService& soundService;
        CameraManager& camera;
    };

    explicit GameDeveloperConsoleContext(Services services);

    void Activate() override;
    /// Withdraws the commands; those put off for later still run.
    void Dispose() override;

    /// A bot of the preset "BotPresets/Bot" + `presetId`, dropped above `position`.
    void CreateBot(const std::string& presetId, Team team, Vector3 position);

    /// For the commands' `RegisterIn`.
    template <class THandler>
    void Register(const std::string& name, std::string description, THandler handler) {
        RegistryCommand(name, std::move(description), std::move(handler));
    }
    /// Runs a command put off for later.
    IRoutineManager& RoutineManager() { return _services.routineManager; }
    /// Expires when the context dies, which a command put off for later checks before it runs.
    std::weak_ptr<const int> Lifetime() const { return _lifetime; }
    Contexts& BattleContexts() { return _services.contexts; }

private:
    void CreateBotNear(const std::string& presetId, Union side);
    void MakeExplosion();
    void EndZocRound(bool isPlayerWin);
    void RegisterModeCommands();

    Services _services;
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
    KillSelfCommand _killSelf;
    DestroyAllBotsCommand _destroyAllBots;
    ReduceHealthCommand _reduceHealth;
    EndGameCommand _endGame;
    DisableGameNetworkActivityDeveloperConsoleCommand _disconnect{_services.connection};
    EnableGameNetworkActivityDeveloperConsoleCommand _connect{_services.connection};
};

template <class TArg>
void GameDeveloperConsoleCommandWithArgument<TArg>::RegisterIn(GameDeveloperConsoleContext& console) {
    console.Register(std::string(Prefix) + _command, _description,
                     [this, &console](TArg arg) { Execute(console.BattleContexts(), arg); });
}

/// Makes the battle's console context when the battle is put together, and withdraws it when the battle ends.
class GameDevelopersContextInitializer final : public IDisposable {
public:
    GameDevelopersContextInitializer(IManagerDevelopersConsole& developersConsole,
                                     GameDeveloperConsoleContext::Services services);
    ~GameDevelopersContextInitializer() override { Dispose(); }

    void Dispose() override;

private:
    IManagerDevelopersConsole& _developersConsole;
    std::unique_ptr<GameDeveloperConsoleContext> _devContext;
};

} // namespace Qel::Lumo::Client
