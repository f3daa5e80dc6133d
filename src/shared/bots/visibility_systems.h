#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/simulation/system_slot.h"

namespace Qel::Lumo::Shared {

class HitScansService;
class ITimeService;

namespace VisibilitySystems {

/// The block of the client's frame that keeps the trackers' results and `VisibleTeam` current. Its rays are read in a
/// later frame, so the hit scans must be dispatched in between.
SystemSlot<IExecuteSystem> Create(Contexts& contexts, RukActorId playerActorId, HitScansService& hitScansService,
                                  const ITimeService& time);

} // namespace VisibilitySystems

} // namespace Qel::Lumo::Shared
