#pragma once

#include "client/app/console/console_contexts.h"
#include "client/core/utils/lifetime_hooks.h"
#include "ecs_world/fwd.h"
#include "platform/services/di_container.h"
#include "shared/foundation/processes.h"
#include "shared/netcode/network_peer.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/team.h"

namespace Qel::Lumo::Shared {
class IBotManager;
class IPlayerActorReceiver;
class IResourceContextManager;
class ISoundService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class CameraManager;
class IGuiManager;

/// Stands between the battle and its connection, so that a developer can cut the battle off and let it back on.
class GameDeveloperConnection final : public IClientToServerConnection {
public:
    explicit GameDeveloperConnection(IClientToServerConnection& connection) : _connection(connection) {}

    bool IsSimulation() const override { return _connection.IsSimulation(); }
    std::string Address() const override { return _connection.Address(); }
    Maybe<int> Mtu() const override { return _connection.Mtu(); }
    Maybe<int> Ping() const override { return _connection.Ping(); }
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

/// Ends the match with the local player as the winner, the loser, or nobody.
namespace EndGameCommand {
/// Sends nothing outside the battle's main state. `InProgress` is no result.
void ExecuteCommand(Contexts& contexts, MatchResult result);
} // namespace EndGameCommand

/// The team of a bot that a player of `own` asks for: the player's own, or for `Union::Enemy` the other side.
Team BotTeamFor(Team own, Union side);

/// The battle's commands, for as long as the battle lasts. Commands put off for later go with it.
class GameDeveloperConsoleContext final : public DeveloperConsoleContextBase, public IDisposable {
public:
    static constexpr std::string_view Prefix = "Game.";
    static constexpr std::string_view PrefixLater = "Game.Later.";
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
        IProcessAggregatorsFactory& processes;
        IResourceContextManager& resourceContextManager;
        ISoundService& soundService;
        CameraManager& camera;
    };

    explicit GameDeveloperConsoleContext(Services services);

    void Activate() override;
    /// Withdraws the commands and stops those put off for later.
    void Dispose() override;

    /// A bot of the preset "BotPresets/Bot" + `presetId`, dropped above `position`.
    void CreateBot(const std::string& presetId, Team team, Vector3 position);

private:
    /// "Game." + name at once, and "Game.Later." + name after that many seconds.
    void RegistryWithLater(const std::string& name, const std::string& description, std::function<void()> command);
    Routine ExecuteLater(float seconds, std::function<void()> command);
    void CreateBotNear(const std::string& presetId, Union side);
    void MakeExplosion();
    void ReduceHealth(int amount);
    void EndZocRound(bool isPlayerWin);
    void RegisterModeCommands();

    Services _services;
    std::unique_ptr<IProcessAggregator> _processAggregator;
};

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
