#pragma once

#include "ecs_world/events_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"

namespace Qel::Lumo::Shared {

/// Caps regeneration at the top of the lowest health segment reached, and fires the faction perks when one is lost.
class ServerHealthRegenerationUpdateSegmentsSystem final : public IExecuteSystem {
public:
    explicit ServerHealthRegenerationUpdateSegmentsSystem(Contexts& contexts);
    void Execute() override;

private:
    void ActivateRepairPerk(const ServerEntity& entity) const;

    Contexts& _contexts;
    Group<ServerEntity>& _segmented;
};

/// Marks a shield as broken when damage has emptied it.
class HealthRegenerationActivateBorderSystem final : public ReactiveSystem<EventsEntity> {
public:
    explicit HealthRegenerationActivateBorderSystem(Contexts& contexts);

private:
    void React(EntityBatch<EventsEntity> events) override;

    ServerContext& _server;
};

/// Lets entities heal themselves tick by tick. Damage does not pause it; a feature that wants that removes the
/// component.
class ServerHealthRegenerationSystem final : public IExecuteSystem {
public:
    explicit ServerHealthRegenerationSystem(Contexts& contexts);
    void Execute() override;

private:
    void Regenerate(ServerEntity& entity) const;

    Contexts& _contexts;
    Group<ServerEntity>& _regenerating;
};

/// Lets a source heal another entity, for free or out of a pool. A pool goes when it is empty.
class ServerHealthRegenerationTargetSystem final : public IExecuteSystem {
public:
    explicit ServerHealthRegenerationTargetSystem(Contexts& contexts);
    void Execute() override;

private:
    void HealFromPool(ServerEntity& source, ServerEntity& target) const;

    Contexts& _contexts;
    Group<ServerEntity>& _sources;
};

} // namespace Qel::Lumo::Shared
