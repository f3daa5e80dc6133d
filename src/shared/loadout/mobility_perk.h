#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

namespace MobilityPerkUtils {

/// Starts the speed boost of a robot that has the perk, or starts its time anew.
void TryActivateMobilityPerk(const ServerEntity& entity, Contexts& contexts);

} // namespace MobilityPerkUtils

} // namespace Qel::Lumo::Shared
