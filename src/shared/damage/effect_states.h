#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"

// An effect state sums up, for the HUD, all the lasting effects of one kind on one victim.

namespace Qel::Lumo::Shared {

/// Keeps a state for as long as the longest damage over time of its kind lasts.
class ServerDotEffectStateSystem final : public IExecuteSystem {
public:
    explicit ServerDotEffectStateSystem(Contexts& contexts);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _effects;
};

/// Shows a stack of Hermit poison until it bursts. It runs second, and so has the last word on a poison state.
class ServerHermitDotEffectStateSystem final : public IExecuteSystem {
public:
    explicit ServerHermitDotEffectStateSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _stacks;
};

/// Gives each state that the server sends a client entity, which the interpolation keeps current.
class ClientEffectStateSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ClientEffectStateSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& entity) const override;
    void React(EntityBatch<ServerEntity> entities) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Shared
