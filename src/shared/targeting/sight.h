#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

namespace SightComponentHelper {

/// The yaw in which the entity looks, in degrees: that of its sight, else of its view, else 0.
float GetViewAngle(const ClientEntity& entity);

} // namespace SightComponentHelper

} // namespace Qel::Lumo::Shared
