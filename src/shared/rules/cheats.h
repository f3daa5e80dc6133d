#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

class ServerExecutionPipeline;

/// Lets developers kill their own robot or all bots, take health away, and end the match. For a room that allows
/// cheats.
void AddCommonCheats(Contexts& contexts, ServerExecutionPipeline& frame);

} // namespace Qel::Lumo::Shared
