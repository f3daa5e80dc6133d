#pragma once

#include "base/date_time.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class ITimeService;
}

namespace Qel::Lumo::Client {

/// Flies the camera over the map while the player has a robot to choose: at once before the first, and after a death
/// once the camera has rested on the wreck.
class ClientCameraDollyActivationSystem final : public IExecuteSystem {
public:
    ClientCameraDollyActivationSystem(RukActorId playerActorId, Contexts& contexts, const ITimeService& time,
                                      TimeSpan afterDeathDelay);
    void Execute() override;

private:
    bool IsWaitingToSpawn() const;
    bool UpdateDelay();

    RukActorId _playerActorId;
    Contexts& _contexts;
    const ITimeService& _time;
    Group<ServerEntity>& _freeSlots;
    float _afterDeathDelay;
    bool _dollyActivated = false;
    bool _delayActivationRequired = false;
    Maybe<float> _timeInDelay;
};

} // namespace Qel::Lumo::Client
