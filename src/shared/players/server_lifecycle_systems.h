#pragma once

#include "base/signal.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Counts the seconds that the dead have been dead.
class ServerTrackTimeInDeadStateSystem final : public IExecuteSystem {
public:
    ServerTrackTimeInDeadStateSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ServerEntity>& _dead;
    const ITimeService& _time;
};

/// Takes a dead robot from its owner and tells everyone of the kill.
class ServerOnCharacterBecomeDeadSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ServerOnCharacterBecomeDeadSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& entity) const override { return entity.hasCharacter() && entity.hasDead(); }
    void React(EntityBatch<ServerEntity> characters) override;

    Contexts& _contexts;
};

/// Removes a wreck, with all that hangs from it, when it has lain long enough.
class ServerRemoveDeadCharactersSystem final : public IExecuteSystem {
public:
    ServerRemoveDeadCharactersSystem(Contexts& contexts, float maxTimeInDeadState);
    void Execute() override;

private:
    void RemoveWithDescendants(ServerEntity& entity) const;

    Contexts& _contexts;
    Group<ServerEntity>& _deadCharacters;
    float _maxTimeInDeadState;
};

/// Destroys the entities whose delay has run out.
class ServerDestroySystem final : public IExecuteSystem {
public:
    ServerDestroySystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    ClientContext& _uploads;
    Group<ServerEntity>& _doomed;
    const ITimeService& _time;
};

/// Keeps this room's share of the process's gauge of robots, dead ones included.
class ServerCountCharactersSystem final : public IExecuteSystem, public ITearDownSystem {
public:
    explicit ServerCountCharactersSystem(Contexts& contexts);
    void Execute() override { Report(_characters.Count()); }
    void TearDown() override { Report(0); }

private:
    void Report(int count);

    Group<ServerEntity>& _characters;
    int _reported = 0;
};

} // namespace Qel::Lumo::Shared
