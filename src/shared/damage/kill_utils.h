#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

namespace KillUtils {

/// Kills without a killer. The dead stay as they are.
void KillViaSystem(ServerEntity& target);

}

}
