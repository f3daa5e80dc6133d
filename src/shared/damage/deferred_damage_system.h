#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Deals delayed damage when its time has come, if the robot that caused it still exists.
class ServerDeferredDamageSystem final : public IExecuteSystem {
public:
    ServerDeferredDamageSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Contexts& _contexts;
    const ITimeService& _time;
    Group<ServerEntity>& _pending;
};

} // namespace Qel::Lumo::Shared
