#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

/// Schedules the end of a client, server or debug entity.
namespace DestroyCompanion {

/// Takes the place of an earlier schedule, longer or shorter, without reporting a replace.
void DestroyAfter(Entity& entity, float delaySeconds);
/// At the next pass of the destroy system.
void DestroyImmediately(Entity& entity);

} // namespace DestroyCompanion

} // namespace Qel::Lumo::Shared
