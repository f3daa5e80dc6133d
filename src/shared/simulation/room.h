#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/handle.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/version.h"
#include "meta_model/config/game_mode.h"
#include "shared/foundation/ids.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class GameLoop;
class IGameServerStateManager;
class INetworkMessage;
class IRoomPlayerPeer;
class ITimeService;
class MatchedPlayersCollection;
class ServerExecutionPipeline;
struct MatchedPlayer;

/// The match that a room is made for, and how long the room waits.
struct RoomOptions {
    GameId gameId;
    Model::GameMode gameMode;
    std::string gameMap;
    Engine::Versioned<std::shared_ptr<const Model::LumoGameConfig>> gameConfig;
    int maxPlayersInRoom = 0;
    TimeSpan ttl;
    /// Whether every accepted message starts `ttl` anew.
    bool prolongOnClientActivity = false;
    /// How long after the start of the battle players may still join.
    TimeSpan openToJoinTime;
};

/// One match on the server's side: its authoritative world and the frame that drives it.
///
/// Its host starts the timer, then hands over messages and calls `Service` for as long as the room is alive, all on one
/// thread. Only `PlayerJoined` and `IsOpenToJoin` may be called from another.
class Room : public Trackable {
public:
    using PipelineFactory = std::function<std::unique_ptr<ServerExecutionPipeline>(Room&, Contexts&)>;

    /// How long a room stays after its game has finished, so that everyone can fetch the end of it.
    static constexpr TimeSpan GameFinishedStab = TimeSpan::FromSeconds(60);

    Room(RoomOptions options, MatchedPlayersCollection& matchedPlayers, IGameServerStateManager& gameServerStateManager,
         ITimeService& time, const PipelineFactory& createSystems);
    ~Room();

    const Shared::GameId& GameId() const { return _options.gameId; }
    Model::GameMode GameMode() const { return _options.gameMode; }
    const std::string& GameMap() const { return _options.gameMap; }
    const Model::LumoGameConfig& GameConfig() const { return *_options.gameConfig.Value; }
    Engine::Version GameConfigVersion() const { return _options.gameConfig.Version; }
    int MaxPlayersInRoom() const { return _options.maxPlayersInRoom; }
    /// Throws after `Stop`.
    Contexts& World() const;

    bool IsAlive() const;
    void StartRoomTimer() { _roomTime.Restart(); }
    /// Keeps a message for the next frame, if the peer is bound to this game.
    void Handle(const std::shared_ptr<IRoomPlayerPeer>& peer, std::shared_ptr<INetworkMessage> message);
    /// Runs one frame.
    void Service();
    void Stop();

    /// Counts one more player and returns the new count.
    int PlayerJoined() { return ++_playersCount; }
    bool IsOpenToJoin(int deferredPlayersCount) const;
    void ExtendRoom(const std::vector<MatchedPlayer>& extension);
    /// Only the first call counts.
    void GameFinished() { _sinceGameFinished.Start(); }

private:
    void CreateGameEntities();
    Maybe<int> HighestDivisionIndex() const;
    void ServiceJoinAvailability();
    void ServiceGameExtension();
    Maybe<std::string> ReasonToStopExtension() const;
    void ScheduleExtensionRequest();

    RoomOptions _options;
    MatchedPlayersCollection& _matchedPlayers;
    IGameServerStateManager& _gameServerStateManager;
    std::unique_ptr<Contexts> _contexts;
    std::unique_ptr<GameLoop> _gameLoop;

    Stopwatch _roomTime;
    Stopwatch _roomTimeFromGameStart;
    Stopwatch _sinceGameFinished;
    GameStates _gameState = GameStates::WarmUp;
    std::atomic<int> _playersCount = 0;
    std::atomic<bool> _roomClosedToJoin = false;
    bool _serviceGameExtension;
    int _membersCountLastRequested = 0;
};

} // namespace Qel::Lumo::Shared
