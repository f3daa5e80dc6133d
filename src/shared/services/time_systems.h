#pragma once

#include "ecs_world/context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/systems.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/identities.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

/// Stamps this side's own actor with the number of the running frame.
template <class E>
class TimeSystem final : public IExecuteSystem {
public:
    TimeSystem(IUniversalContext<E>& context, const ITimeService& time, RukActorId actorId)
        : _context(context), _time(time), _actorId(actorId) {}

    void Execute() override {
        if (E* actor = _context.FindActor(_actorId)) {
            EntityUtils::GetOrAdd<TimeComponent>(*actor).value = _time.CurrentFrame();
        }
    }

private:
    IUniversalContext<E>& _context;
    const ITimeService& _time;
    RukActorId _actorId;
};

/// Ages entities. Each feature compares the age with limits of its own.
template <class E>
class LifeTimeSystem final : public IExecuteSystem {
public:
    LifeTimeSystem(Contexts& contexts, const ITimeService& time)
        : _ageing(contexts.Of<E>().GetGroup(E::Matchers::LifeTime)), _time(time) {}

    void Execute() override {
        for (E& entity : _ageing) {
            entity.lifeTime().value += _time.TimeSinceLastFrameSeconds();
        }
    }

private:
    Group<E>& _ageing;
    const ITimeService& _time;
};

/// Counts the seconds of battle. They stand still during the warm-up and after the end.
class GameTimeSystem final : public IExecuteSystem {
public:
    GameTimeSystem(Contexts& contexts, const ITimeService& time) : _server(contexts.server()), _time(time) {}
    void Execute() override;

private:
    ServerContext& _server;
    const ITimeService& _time;
};

/// Gives `Ticks` to the server entities whose timers have come round in this frame.
class ServerTickTimeSystem final : public IExecuteSystem {
public:
    ServerTickTimeSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ServerEntity>& _timers;
    const ITimeService& _time;
};

/// Takes the frame's ticks away again.
class ServerCleanupTicksSystem final : public IExecuteSystem {
public:
    explicit ServerCleanupTicksSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ServerEntity>& _ticked;
};

namespace TickTimeCompanion {

/// Throws when the entity already has a timer.
void StartTick(ServerEntity& entity, float tickDurationSeconds);
void StopTick(ServerEntity& entity);

} // namespace TickTimeCompanion

} // namespace Qel::Lumo::Shared
