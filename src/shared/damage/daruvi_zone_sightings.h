#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/physics/physics_world.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

/// Records, for each active Daruvi zone, the enemies of its owner that stand inside it in clear sight of its pivot, as
/// this client's sightings. The room's voting turns them into the zone's population.
class ClientDaruviTrackZonePopulationSystem final : public IExecuteSystem {
public:
    explicit ClientDaruviTrackZonePopulationSystem(Contexts& contexts);
    void Execute() override;

private:
    void Reset();
    void ScheduleRaycasts(const ServerEntity& ability);
    void ScheduleRaycast(RukEntityId zoneId, RukEntityId targetId, Vector3 from, Vector3 to);
    void RegisterTargetsInZones();

    Contexts& _contexts;
    Group<ServerEntity>& _abilities;
    Group<ServerEntity>& _targets;
    std::vector<CastQuery> _commands; ///< grows by doubling, from room for 100
    std::vector<CastHit> _results;
    std::vector<RukEntityId> _zoneIds;
    std::vector<RukEntityId> _targetIds;
    int _scheduled = 0;
};

} // namespace Qel::Lumo::Shared
