/*
 * Adds the frame's length from `ITimeService` to the battle clock and to the repeating timers.
 * `ServerTickTimeSystem` turns elapsed periods into a `Ticks` component, which other systems can
 * read until `ServerCleanupTicksSystem` removes it, so the cleanup has to run after those readers
 * and before the next tick pass.
 */
#include "shared/services/time_systems.h"

#include "base/numbers.h"
#include "ecs_world/server_context.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Shared {

void GameTimeSystem::Execute() {
    ServerEntity* game = _server.gameEntity();
    if (game && game->hasGameTime() && game->gameState().state == GameStates::Battle) {
        game->gameTime().timeFromStart += _time.TimeSinceLastFrameSeconds();
    }
}

ServerTickTimeSystem::ServerTickTimeSystem(Contexts& contexts, const ITimeService& time)
    : _timers(contexts.server().GetGroup(ServerMatcher::TickTime)), _time(time) {}

void ServerTickTimeSystem::Execute() {
    // A frame that covers this many periods was a stall, and yields one tick instead of a burst.
    constexpr int StallPeriods = 10;

    for (ServerEntity& entity : _timers) {
        auto& timer = entity.tickTime();
        // A timer without a positive length yields no ticks, and skipping it keeps the division
        // below from dividing by zero.
        if (timer.duration <= 0) {
            continue;
        }
        timer.time += _time.TimeSinceLastFrameSeconds();
        const int periods = FloorToInt(timer.time / timer.duration);
        if (periods >= 1) {
            // Only whole periods are taken off, so the rest carries over: with a duration of 0.5,
            // a time of 1.3 gives 2 ticks and leaves 0.3. After a stall the uncounted periods are
            // dropped here too, not paid later.
            timer.time -= timer.duration * static_cast<float>(periods);
            entity.AddTicks({periods >= StallPeriods ? 1 : periods});
        }
    }
}

ServerCleanupTicksSystem::ServerCleanupTicksSystem(Contexts& contexts)
    : _ticked(contexts.server().GetGroup(ServerMatcher::Ticks)) {}

void ServerCleanupTicksSystem::Execute() {
    for (ServerEntity& entity : _ticked) {
        entity.RemoveTicks();
    }
}

void TickTimeCompanion::StartTick(ServerEntity& entity, float tickDurationSeconds) {
    entity.AddTickTime({.duration = tickDurationSeconds});
}

void TickTimeCompanion::StopTick(ServerEntity& entity) {
    EntityUtils::SafeRemoveComponent<TickTimeComponent>(entity);
    // Pending ticks go too, so a timer stopped in mid-frame leaves no count for later systems.
    EntityUtils::SafeRemoveComponent<TicksComponent>(entity);
}

} // namespace Qel::Lumo::Shared
