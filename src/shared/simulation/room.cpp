/*
 * Runs one server match: it builds the world and its systems, takes in client messages and
 * advances a frame at a time. The constructor puts the game and a system actor into the world
 * before the pipeline is built over them. Messages wait in the world as network entities until
 * Service runs the frame, then decides from the resulting game state whether players may still
 * join and whether more should be requested. Closing to joiners is final and also ends the
 * requests. Stop returns the world to the pool, and an empty _contexts marks the room as stopped.
 */
#include "shared/simulation/room.h"

#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/replication_components.h"
#include "shared/simulation/contexts_pool.h"
#include "shared/simulation/game_loop.h"
#include "shared/simulation/game_server_state_manager.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Rooms.Room");

// One state every 50 ms (1000 / 20). It is set on the system actor's entity only, not on the game
// entity.
constexpr std::uint32_t StatesPerSecond = 20;

} // namespace

Room::Room(RoomOptions options, MatchedPlayersCollection& matchedPlayers,
           IGameServerStateManager& gameServerStateManager, ITimeService& time, const PipelineFactory& createSystems)
    : _options(std::move(options)), _matchedPlayers(matchedPlayers), _gameServerStateManager(gameServerStateManager),
      _contexts(ContextsPool::Get()), _serviceGameExtension(GameConfig().MatchmakingSettings.ExtendMatchedGames) {
    // The entities must exist before the systems do: building the pipeline already dereferences
    // the game entity to attach the mode's score state. Initialize then runs before the loop takes
    // ownership.
    CreateGameEntities();
    auto systems = createSystems(*this, *_contexts);
    systems->Initialize();
    _gameLoop = std::make_unique<GameLoop>(std::move(systems), time);
}

Room::~Room() {
    Stop();
}

Contexts& Room::World() const {
    if (!_contexts) {
        throw ObjectDisposedException("The room has been stopped.");
    }
    return *_contexts;
}

bool Room::IsAlive() const {
    // Either limit ends the room by itself, so an expired ttl closes it even in mid-battle. Both
    // comparisons are strict: exactly 60 seconds after the finish the room is no longer alive.
    return _sinceGameFinished.Elapsed() < GameFinishedStab && _roomTime.Elapsed() < _options.ttl;
}

void Room::Handle(const std::shared_ptr<IRoomPlayerPeer>& peer, std::shared_ptr<INetworkMessage> message) {
    const Maybe<NetworkPeerGameBinding> binding = peer->Binding();
    if (!binding) {
        Log.Error("Unexpected message from unauthorized peer (game_id={0},peer_address={1})", GameId(),
                  peer->Address());
    } else if (binding->GameId != GameId()) {
        Log.Error("Unexpected message from other room (current_game_id={0},target_game_id={1})", GameId(),
                  binding->GameId);
    } else if (_contexts) {
        // The message is only stored here, with the sender's player id and peer beside it, for
        // systems to pick up. A message for a stopped room is dropped silently, and rejected
        // messages never prolong the ttl.
        NetworkEntity& entity = _contexts->network().CreateEntity();
        entity.AddSrvNetworkMessage({binding->PlayerId, peer});
        entity.AddNetworkMessage({std::move(message)});
        if (_options.prolongOnClientActivity) {
            _roomTime.Restart();
        }
    }
}

void Room::Service() {
    if (!_contexts) {
        return;
    }
    // The frame goes first so that both checks see its outcome. Joining is checked before
    // extension because closing the room is one of the reasons to stop extending, which then takes
    // effect in the same frame.
    _gameLoop->Execute();
    ServiceJoinAvailability();
    ServiceGameExtension();
}

void Room::Stop() {
    if (_contexts) {
        // The systems hold references into the world, so they are torn down and destroyed before
        // it goes back to the pool.
        _gameLoop->TearDown();
        _gameLoop.reset();
        ContextsPool::Return(std::move(_contexts));
    }
}

bool Room::IsOpenToJoin(int deferredPlayersCount) const {
    // Deferred players take up places too. With room for 12 and 10 joined, one deferred player
    // leaves it open (11 < 12), while two fill it.
    return deferredPlayersCount + _playersCount < MaxPlayersInRoom() && !_roomClosedToJoin;
}

void Room::ExtendRoom(const std::vector<MatchedPlayer>& extension) {
    if (_matchedPlayers.ExtendWith(extension, false)) {
        _gameServerStateManager.GameExtended(GameId());
    }
}

void Room::CreateGameEntities() {
    ServerContext& server = _contexts->server();
    server.SetReplicationManager({.LastSyncId = 1});

    ServerEntity& game = server.SetGame({.id = GameId(),
                                         .gameMode = GameMode().Code(),
                                         .map = GameMap(),
                                         .roomLeaguesDivisionIndex = HighestDivisionIndex()});
    game.AddOwnerId({RukActorId::System});
    ReplicationUtils::AddReplication(game);

    ServerEntity& actor = server.CreateEntity();
    actor.AddActor({RukActorId::System});
    ReplicationUtils::AddReplication(actor);
    actor.AddReplicationFps({StatesPerSecond});
}

Maybe<int> Room::HighestDivisionIndex() const {
    const auto& leagues = GameConfig().Leagues;
    Maybe<int> highest;
    for (const MatchedPlayer& player : _matchedPlayers.Members()) {
        const Maybe<int> index = player.MatchedPlayerData.DivisionIndex();
        if (leagues && index && leagues->FindDivisionByIndex(*index)) {
            // The first valid index is compared with itself. Indexes 3 and 7 give 7; players
            // without an index, or with one the config does not know, are skipped, and with none
            // left the result is empty.
            highest = std::max(*index, highest.GetOrElse(*index));
        }
    }
    return highest;
}

void Room::ServiceJoinAvailability() {
    if (_roomClosedToJoin) {
        return;
    }
    const ServerEntity& game = *_contexts->server().gameEntity();
    const GameStates previous =
        std::exchange(_gameState, game.hasGameState() ? game.gameState().state : GameStates::WarmUp);
    // Only the change from warm-up to battle restarts the timer; restarting it on every battle
    // frame would keep the room open for good. A game without a state component counts as warming
    // up.
    if (previous == GameStates::WarmUp && _gameState == GameStates::Battle) {
        Log.Debug("Room start close to join timer (game_id={0},game_state={1})", GameId(), _gameState);
        _roomTimeFromGameStart.Restart();
    } else if (_gameState == GameStates::EndBattle) {
        Log.Debug("Game is finished (game_id={0},game_state={1})", GameId(), _gameState);
        _roomClosedToJoin = true;
    } else if (_gameState == GameStates::Battle && _roomTimeFromGameStart.Elapsed() >= _options.openToJoinTime) {
        Log.Debug("Room closed to join (game_id={0},game_state={1})", GameId(), _gameState);
        _roomClosedToJoin = true;
    }
}

void Room::ServiceGameExtension() {
    if (!_serviceGameExtension) {
        return;
    }
    if (const Maybe<std::string> reason = ReasonToStopExtension()) {
        Log.Debug("Game extension stopped (game_id={0},reason={1})", GameId(), *reason);
        _gameServerStateManager.GameRemoveExtensionRequest(GameId());
        _serviceGameExtension = false;
    } else {
        ScheduleExtensionRequest();
    }
}

Maybe<std::string> Room::ReasonToStopExtension() const {
    const ServerEntity& game = *_contexts->server().gameEntity();
    if (game.hasWarmUpTime() &&
        game.warmUpTime().seconds <= GameConfig().TypedSettings.WarmUpSettings.PreventExtensionTime.TotalSeconds()) {
        return Format("warmup_timestamp_reached,warmup_time_to_finish={0:F2}sec", game.warmUpTime().seconds);
    }
    if (_roomClosedToJoin) {
        return "room_closed_to_join";
    }
    if (_matchedPlayers.PlayersCount() >= MaxPlayersInRoom()) {
        return "max_players_reached";
    }
    return {};
}

void Room::ScheduleExtensionRequest() {
    const int membersCount = _matchedPlayers.MembersCount();
    // A request goes out only when the member count differs from the last one seen. Starting from
    // 0, the counts 0, 3, 3, 4 send two requests, for 3 and for 4.
    if (std::exchange(_membersCountLastRequested, membersCount) == membersCount) {
        return;
    }
    auto request = GameExtensionRequestData::Mutable(Engine::Bundle());
    request.SetGameMode(GameMode());
    request.SetGameConfigVersion(GameConfigVersion().Value);
    request.SetMap(GameMap());
    request.SetPlayersCount(membersCount);
    request.SetFirstTeamPlayersCount(_matchedPlayers.FirstTeamPlayersCount());
    request.SetMaxPlayerWeaponLevel(_matchedPlayers.MaxPlayerWeaponLevel());
    request.SetMinDivisionIndex(_matchedPlayers.MinPlayerDivisionIndex());
    request.SetMaxDivisionIndex(_matchedPlayers.MaxPlayerDivisionIndex());
    request.SetMinPlayerBattlesCount(_matchedPlayers.MinPlayerBattlesCount());
    request.SetMaxPlayerBattlesCount(_matchedPlayers.MaxPlayerBattlesCount());
    _gameServerStateManager.GameRequestExtension(GameId(), request);
}

} // namespace Qel::Lumo::Shared
