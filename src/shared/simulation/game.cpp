/*
 * Prepares the client context for a battle and then steps it frame by frame. Construction writes
 * the starting components, builds the pipeline and creates the local actor, in that order; `Init`
 * then initializes the systems. Each frame passes its time through the time service into the
 * system time component, from which the pipeline runs.
 */
#include "shared/simulation/game.h"

#include <chrono>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Lumo::Shared {

Game::Game(const std::string& gameId, Model::GameMode gameMode, const std::string& map, RukActorId localActorId,
           const PipelineFactory& createPipeline, ITimeService& time, IStatisticsService& statistics,
           Contexts& contexts)
    : _gameId(gameId), _time(time), _statistics(statistics), _client(contexts.client()) {
    _client.SetGame({.id = _gameId, .gameMode = gameMode.Code(), .map = map});
    _client.SetSystemTime({});
    _client.SetLocalPlayer({localActorId});
    _client.SetReplicationManager({.LastSyncId = 1});
    contexts.meta().SetReplicationManager({.LastSyncId = 1});

    // Systems read the components above when they are made, and must see the actor appear.
    _pipeline = createPipeline(contexts);

    ClientEntity& actor = _client.CreateEntity();
    actor.AddActor({localActorId});
    actor.AddZoneBeholder({});
}

Game::~Game() = default;

void Game::Init() {
    _pipeline->Initialize();
    // Cancels a `Pause` that was made before `Init`.
    Play();
}

void Game::Execute(float frameSeconds) {
    if (_paused || _destroyed) {
        return;
    }
    // The machine's own clock: this measures the processor, also when the battle runs in simulated time.
    const auto start = std::chrono::steady_clock::now();
    _statistics.AddIdle(frameSeconds);
    _time.Advance(frameSeconds);
    // Needs the clock advanced first, since the frame number and total are copied from it; `Delta`
    // is the argument itself.
    _client.ReplaceSystemTime({.Frame = _time.CurrentFrame(), .Total = _time.TimeSinceStart(), .Delta = frameSeconds});
    _pipeline->Execute();
    _statistics.AddActive(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void Game::MatchComplete(const EndGameResult& result) {
    _pipeline->MatchComplete(result);
}

void Game::Destroy() {
    // The flag is set before the tear-down starts, so a system that calls `Destroy` or `Execute`
    // from within it returns at once, and a second call does nothing.
    if (!std::exchange(_destroyed, true)) {
        _pipeline->TearDown();
    }
}

} // namespace Qel::Lumo::Shared
