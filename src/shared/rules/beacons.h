#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Shared {

class ITimeService;
struct BeaconDescriptionComponent;
struct BeaconRushGameSettingsComponent;

namespace BeaconsUtils {

/// What a client has loaded or uploaded; null until then.
const BeaconRushGameSettingsComponent* GetBeaconRushGameSettings(const Contexts& contexts);
/// Up to the win points. Throws when there are no settings.
void AddBeaconRushWinPoints(const Contexts& contexts, Team team, float amount);

} // namespace BeaconsUtils

/// Creates the map's beacons, lets the robots inside push them towards their team, and pays their owners.
class BeaconsSystem final : public IExecuteSystem {
public:
    /// The beacons are updated every `tickDuration` seconds.
    BeaconsSystem(Contexts& contexts, const ITimeService& time, IEntityIdentityFactory& entityIds, float tickDuration);
    void Execute() override;

private:
    using TeamCounts = std::array<int, Team::PlayerTeamsCount>;

    void CreateBeacon(const MetaEntity& meta);
    void Update(float seconds);
    /// Marks the robots inside and counts them.
    TeamCounts FindInvaders(const MetaEntity& meta);
    void Invade(ServerEntity& beacon, const BeaconDescriptionComponent& description, TeamCounts invaders,
                float seconds);
    template <class Statistic>
    void Credit(const ServerEntity& beacon, Team team);
    void PayOwners(TeamCounts held, float seconds);

    Contexts& _contexts;
    const ITimeService& _time;
    IEntityIdentityFactory& _entityIds;
    float _tickDuration;
    float _tick = 0;
    Group<MetaEntity>& _described;
    Group<ServerEntity>& _beacons;
    bool _areBeaconsCreated = false;
    Group<ServerEntity>& _actorsWithCharacters;
    Group<ServerEntity>& _invaders;
    std::vector<RukActorId> _alreadyOnBeacon;
};

/// Credits the defence of a beacon to whoever killed an enemy inside it, and takes the mark off the dead robot.
class CleanUpDeadInvadersSystem final : public IExecuteSystem {
public:
    explicit CleanUpDeadInvadersSystem(Contexts& contexts);
    void Execute() override;

private:
    void RegisterDefence(const ServerEntity& robot, RukActorId killerId) const;

    ServerContext& _server;
    Group<ServerEntity>& _deadInvaders;
};

} // namespace Qel::Lumo::Shared
