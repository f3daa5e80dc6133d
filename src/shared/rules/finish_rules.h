#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Shared {

class ITimeService;
struct BeaconRushGameSettingsComponent;
struct BeaconRushGameStateComponent;
struct KillEventComponent;

// Every rule of a mode runs in every frame. The first that fires records the result and ends the battle.

/// Ends a team battle when its time has run out.
class FinishGameByTimeoutSystem : public IExecuteSystem {
public:
    explicit FinishGameByTimeoutSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() final;

protected:
    virtual Team FindWinner(const ServerEntity& game) const = 0;

    Contexts& _contexts;
};

/// The team whose players have more kills wins.
class TdmFinishGameByTimeoutSystem final : public FinishGameByTimeoutSystem {
public:
    using FinishGameByTimeoutSystem::FinishGameByTimeoutSystem;

private:
    Team FindWinner(const ServerEntity& game) const override;
};

/// The team with more beacon points wins.
class BeaconRushFinishGameByTimeoutSystem final : public FinishGameByTimeoutSystem {
public:
    using FinishGameByTimeoutSystem::FinishGameByTimeoutSystem;

private:
    Team FindWinner(const ServerEntity& game) const override;
};

/// Last team standing. A team with no robot on the field has `killDelay` seconds after a kill to bring one back, and
/// only `finishGameDelay` once a team has none left. When every human has left, the battle ends at once.
class TdmFinishGameByKillsSystem : public IExecuteSystem {
public:
    TdmFinishGameByKillsSystem(Contexts& contexts, const ITimeService& time, float killDelay, float finishGameDelay);
    void Execute() override;

protected:
    /// The counts are the robots on the field.
    virtual void OnFinished(int /*teamACharacters*/, int /*teamBCharacters*/, Team /*winner*/) {}

    Contexts& _contexts;

private:
    void InitiateGameFinishWithDelay(float delay);

    const ITimeService& _time;
    float _killDelay;
    float _finishGameDelay;
    Group<ServerEntity>& _actors;
    Group<EventsEntity>& _kills;
    Maybe<float> _checkDelay;
    float _timeSinceStart = 0;
};

/// The same in a beacon rush, once its settings have arrived.
class BeaconRushFinishGameByKillsSystem final : public TdmFinishGameByKillsSystem {
public:
    using TdmFinishGameByKillsSystem::TdmFinishGameByKillsSystem;
    void Execute() override;

private:
    void OnFinished(int teamACharacters, int teamBCharacters, Team winner) override;
};

/// Ends a beacon rush when a team has the win points.
class BeaconRushFinishGameByWinPointsSystem final : public IExecuteSystem {
public:
    explicit BeaconRushFinishGameByWinPointsSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
};

namespace BeaconRushWinTeamResolver {

/// For a state in which at least one team has the win points.
Team GetWinnerTeam(const BeaconRushGameStateComponent& state, const BeaconRushGameSettingsComponent& settings);

} // namespace BeaconRushWinTeamResolver

/// Last player standing, judged some time after each kill.
class FfaFinishGameByKillsSystem final : public IExecuteSystem {
public:
    FfaFinishGameByKillsSystem(Contexts& contexts, const ITimeService& time, float killDelay);
    void Execute() override;

private:
    bool IsEnemyCanSpawnCharacter() const;

    Contexts& _contexts;
    const ITimeService& _time;
    float _killDelay;
    Group<EventsEntity>& _kills;
    Maybe<float> _checkDelay;
};

/// Ends a free-for-all when its time has run out. The first player with the most kills wins.
class FfaFinishGameByTimeoutSystem final : public IExecuteSystem {
public:
    explicit FfaFinishGameByTimeoutSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
};

/// Keeps the score of a team deathmatch: a point for the killer's team, whoever the victim is.
class TdmUpdateKillStatisticsSystem final : public EventSystem<KillEventComponent> {
public:
    explicit TdmUpdateKillStatisticsSystem(Contexts& contexts) : EventSystem(contexts), _contexts(contexts) {}

private:
    void OnEvent(const KillEventComponent& kill) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Shared
