#pragma once

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

/// Schedules the end of a client, server or debug entity.
namespace DestroyCompanion {

/// Takes the place of an earlier schedule, longer or shorter, without reporting a replace.
void DestroyAfter(Entity& entity, float delaySeconds);
/// At the next pass of the destroy system.
void DestroyImmediately(Entity& entity);
/// The same for the children that an entity has in a client context, but for those that are scheduled already.
void DestroyChildren(const Entity& parent, const ClientContext& client);

/// Lets time pass for an entity's schedule, and tells whether that has run out.
bool CountDown(Entity& entity, float deltaTime);

} // namespace DestroyCompanion

} // namespace Qel::Lumo::Shared
