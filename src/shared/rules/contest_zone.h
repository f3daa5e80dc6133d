#pragma once

#include <span>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/rules/contest_zone_settings.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {

// A map may have one contest zone, which opens a few times a battle. While it is open the side with more robots inside
// pulls a tug of war; the side that leads at the end wins the event, and the loser's next area closes: its map objects
// play their closing animation, its death zones switch on, its beacons leave play and the loser's base moves.

class ITimeService;

/// The score step for how many more robots team A has inside than team B; negative when B has more.
std::int32_t GetScoreChangeForTeamDifference(const ContestZoneSettings& settings, std::int32_t difference);

/// Gives the room its zone once the map's description is there.
class ContestZoneServerSpawnSystem final : public ISpawnRootSystem {
public:
    ContestZoneServerSpawnSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory)
        : _contexts(contexts), _identityFactory(identityFactory) {}
    void Execute() override;

private:
    Contexts& _contexts;
    IEntityIdentityFactory& _identityFactory;
};

/// Steps the zone through its timed states by battle time, and closes the losers' areas.
class ContestZoneServerSystem final : public IExecuteSystem {
public:
    ContestZoneServerSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentityFactory,
                            const ITimeService& time);
    void Execute() override;

    /// The team's base spawn points give way to these.
    void MoveSpawnPoints(Team team, std::span<const ContestZoneSettings::SpawnPointDescription> spawnPoints);

private:
    void Activate(float now);
    void StartContest(float now);
    void EndContest(float now);
    void EndEvent(float now);
    void PrepareArea(Team winner, const ContestZoneSettings::BlockedAreaMap& area);
    void IssueReward(Team winner);
    /// Null when the losing side has no area left to lose.
    const ContestZoneSettings::BlockedAreaMap* NextAreaOfLoser(Team winner) const;
    void PlayAnimation(const std::string& objectId, std::int32_t animatorHash);
    void SwitchOnDeathZone(const std::string& id);

    Contexts& _contexts;
    IEntityIdentityFactory& _entityIdentityFactory;
    const ITimeService& _time;
    Group<ServerEntity>& _beaconGroup;
    Group<ServerEntity>& _spawnPointsGroup;
    std::vector<ServerEntity*> _reusable;
};

/// Counts each team's robots that the clients see inside while the zone is contested, and moves the score.
class ContestZoneCounterSystem final : public IExecuteSystem {
public:
    ContestZoneCounterSystem(Contexts& contexts, const ITimeService& timeService)
        : _contexts(contexts), _timeService(timeService) {}
    void Execute() override;

private:
    void ChangeScore(const ContestZoneSettings& settings);

    Contexts& _contexts;
    const ITimeService& _timeService;
    std::int32_t _playerCounts[Team::PlayerTeamsCount] = {};
    float _lastTickTime = 0;
};

namespace ContestZoneServerModule {

/// The developer's early end of a contest comes only with cheats.
void Init(Contexts& contexts, ServerGamePipeline& pipeline, const ITimeService& timeService,
          IEntityIdentityFactory& identityFactory, bool allowCheats);

} // namespace ContestZoneServerModule

} // namespace Qel::Lumo::Shared
