#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class ITimeService;
struct DamageDoneEvent;
struct KillEventComponent;

/// Counts damage, kills, deaths and assists. It starts a frame after the battle, so the warm-up's robots do not count.
class GameStatisticsSystem final : public IExecuteSystem {
public:
    /// The share of a robot's full health that earns an assist.
    static constexpr float AssistHpBorder = 0.25F;

    explicit GameStatisticsSystem(Contexts& contexts);
    void Execute() override;

private:
    void CountDealt(const DamageDoneEvent& damage);
    void CountTaken(const DamageDoneEvent& damage);
    void CountKill(const KillEventComponent& kill);
    void CountAssists(const KillEventComponent& kill);

    Contexts& _contexts;
    ServerContext& _server;
    Group<EventsEntity>& _damageEvents;
    Group<EventsEntity>& _killEvents;
    Group<ServerEntity>& _players;
    bool _isGameStarted = false;
};

/// Counts the health that each actor's entities regain.
class HpRegenStatisticsSystem final : public IExecuteSystem {
public:
    explicit HpRegenStatisticsSystem(Contexts& contexts);
    void Execute() override;

private:
    ServerContext& _server;
    Group<EventsEntity>& _events;
};

/// Counts how often each actor uses an ability.
class AbilityActivationStatisticsSystem final : public IExecuteSystem {
public:
    explicit AbilityActivationStatisticsSystem(Contexts& contexts);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _abilityEntities;
};

/// Counts an ability's seconds of activity when it ends.
class AbilityTimeStatisticsSystem final : public IExecuteSystem {
public:
    AbilityTimeStatisticsSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _abilityEntities;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
