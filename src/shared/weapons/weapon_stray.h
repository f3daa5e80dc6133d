#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/weapons/projectiles/trajectories.h"

namespace Qel::Lumo::Shared {

class ITimeService;
struct WeaponBalanceComponent;

/// The random spread of a weapon's projectiles.
namespace WeaponStray {

/// The most degrees by which a projectile strays to either side.
struct Deviation {
    float horizontal = 0;
    float vertical = 0;
};

/// For one new projectile of `shooter`; it counts towards the shooter's dynamic stray. An axis on which the trajectory
/// has deviated the projectile already gets none, and the result is absent when that holds for both.
Maybe<Deviation> Get(ClientEntity& shooter, const WeaponBalanceComponent& balance, TrajectoryResult trajectoryResult);

} // namespace WeaponStray

/// Widens the spread of weapons that have fired in this frame, and narrows it again after a rest.
class WeaponDynamicStraySystem final : public IExecuteSystem {
public:
    WeaponDynamicStraySystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _weapons;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
