/*
 * Runs the client's side of a network battle, from the join request to the final result. The
 * manager's tick calls Service, which first polls connection events until the server has accepted
 * the player, then builds the game and from the next tick on executes it. When the battle is
 * reported finished, the manager stops its own tick, switches to the menu music and passes on the
 * result. The game itself stays until Dispose.
 */
#include "client/battle/game/game_manager.h"

#include "client/analytics/battle_performance.h"
#include "client/battle/game/client_order.h"
#include "client/gui/core/gui_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "platform/scene/scene_world.h"
#include "platform/services/di_container.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/rules/game_results.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Client {
namespace {

using Analytics::Client::IAnalyticsClient;

const Logger Log("Qel.Lumo.Client.CoreGameplay.RukNetworkGame");

JoinRequest DescribeJoin(const BattleServices& services) {
    const IGameSettings& settings = services.gameSettings;
    JoinRequest request;
    // A RoomId that is empty or only whitespace is sent as an empty GameId.
    request.GameId = Text::IsBlank(services.battle.RoomId) ? std::string() : services.battle.RoomId;
    request.GameMode = services.battle.GameMode.Code();
    request.GameMap = services.battle.SceneName;
    request.GameConfigVersion = static_cast<std::int32_t>(services.gameConfig.Version.Value);
    request.PlayerId = services.playerId.Value;
    request.PlayerName = services.playerName;
    request.MinPlayersInRoom = static_cast<std::int32_t>(settings.MinPlayersInRoom());
    request.MaxPlayersInRoom = static_cast<std::int32_t>(settings.MaxPlayersInRoom());
    request.WaitPlayersTime = static_cast<std::int32_t>(settings.WaitPlayersTimeSeconds());
    request.OpenToJoinTime = static_cast<std::int32_t>(settings.OpenToJoinTimeSeconds());
    request.CheckSum = services.contexts.GetContextsCheckSum();
    // The gateway client is optional: without it, or without a token in it, AuthToken keeps its
    // default.
    const auto* meta = services.container.TryResolve<Engine::GatewayClient>();
    if (const Maybe<Engine::AuthTokenEncrypted> token = meta ? meta->Player.AuthToken() : std::nullopt) {
        request.AuthToken = token->Value;
    }
    return request;
}

} // namespace

// The join request is built here, so its checksum describes the contexts as they are before the
// game's systems exist. Performance tracking stays null unless the battle asks for it.
RukNetworkGame::RukNetworkGame(const BattleServices& services)
    : _services(services), _eventsProvider(DescribeJoin(services), services.connection,
                                           services.container.Resolve<IGuiManager>(), services.finishGame) {
    services.contexts.client().SetSoundService({&services.container.Resolve<ISoundService>()});
    if (services.battle.TrackPerformance) {
        _performance = std::make_unique<PerformanceService>(
            services.contexts,
            std::make_shared<AnalyticsPerformanceStorage>(services.container.Resolve<IAnalyticsClient>()));
    }
}

void RukNetworkGame::Service() {
    if (_game) {
        // Pools are cleaned before the frame runs, and FrameSent follows Execute, so that it marks
        // a frame whose work is done.
        _services.views.CleanupPools();
        _game->Execute(_services.world.Time().unscaledDelta);
        _services.connection.FrameSent();
    } else {
        ServiceJoin();
    }
}

void RukNetworkGame::Play() {
    if (_game) {
        _game->Play();
    }
}

void RukNetworkGame::Pause() {
    if (_game) {
        _game->Pause();
    }
}

void RukNetworkGame::MatchComplete(const EndGameResult& result) {
    if (_game) {
        _game->MatchComplete(result);
    }
}

// Also works when the join never succeeded: the connection is disposed with or without a game.
// Performance data is flushed first, while the game and its connection still exist.
void RukNetworkGame::Destroy() {
    if (_performance) {
        _performance->Flush();
    }
    if (_game) {
        _game->Destroy();
    }
    _services.connection.Dispose();
}

void RukNetworkGame::ServiceJoin() {
    Maybe<RukClientConnected> join;
    std::vector<RukSystemEvent> eventsSinceConnection;
    // Events before the connection are dropped, while the connection event itself and those after
    // it are kept for the game. From the batch A, connected, B the game gets connected and B.
    // Should a batch hold two connection events, the later one supplies the ids, but the list
    // still starts at the first.
    for (const RukSystemEvent& event : _eventsProvider.GetEvents()) {
        if (const auto* connected = std::get_if<RukClientConnected>(&event)) {
            join = *connected;
        }
        if (join) {
            eventsSinceConnection.push_back(event);
        }
    }
    if (!join) {
        return;
    }

    // Handed over before CreateGame, so the player's actor is known by the time the systems are
    // built.
    _services.playerActor.ReceivePlayerActor(join->ActorId);
    CreateGame(*join, std::move(eventsSinceConnection));
    _services.container.Resolve<IAnalyticsClient>()
        .CreateEvent("player_connected_to_game")
        ->Set("battle_id", join->GameId.Value)
        .Set("map", _services.battle.SceneName)
        .Set("time_in_battle_seconds", static_cast<double>(_time.TimeSinceStart()))
        .Complete();
}

void RukNetworkGame::CreateGame(const RukClientConnected& join, std::vector<RukSystemEvent> eventsSinceConnection) {
    Log.Info("Create new game (game_id={0},player_actor_id={1})", join.GameId, join.ActorId);
    // Has to exist before the game, because createSystems dereferences it.
    _systemEvents.emplace(_eventsProvider, std::move(eventsSinceConnection));
    // Captures join by reference, so it must not be called after this function has returned. The
    // performance pointer it passes is null when tracking is off.
    const auto createSystems = [&](Contexts&) {
        return CreateGameSystems(_services, {join.GameId, join.ActorId, _time, *_systemEvents, _performance.get()});
    };
    _game.emplace(join.GameId.Value, _services.battle.GameMode, _services.battle.SceneName, join.ActorId, createSystems,
                  _time, _statistics, _services.contexts);
    _game->Init();
}

GameManager::GameManager(BattleServices services) : _services(std::move(services)) {
    const std::string& gameId = _services.battle.RoomId;
    _services.container.Resolve<IAnalyticsClient>()
        .CreateEvent("player_start_connecting_to_game")
        ->Set("battle_id", Text::IsBlank(gameId) ? "(none)" : gameId)
        .Complete();
    // Set last, so that ticks start only after the connecting event has been reported.
    _tick.SetProvider(&_services.container.Resolve<ITimeProvider>());
}

void GameManager::Dispose() {
    // The tick loses its provider first, so that no update services a game that is being
    // destroyed.
    _tick.SetProvider(nullptr);
    _game.Destroy();
}

void GameManager::HandleUpdate(float) {
    _game.Service();
    // Checked after Service, so a battle that finishes during this tick is closed in the same
    // tick.
    if (_services.finishGame.Finished()) {
        // Keeps this branch from running again on later ticks, which would restart the music and
        // repeat the result.
        _tick.SetProvider(nullptr);
        auto& sound = _services.container.Resolve<ISoundService>();
        // The order matters: stopping everything after PlayMusic would silence the menu music too.
        sound.StopAll(nullptr);
        sound.PlayMusic(UIMusicTypes::MainMenu);
        _game.MatchComplete(_services.finishGame.GameResult());
    }
}

} // namespace Qel::Lumo::Client
