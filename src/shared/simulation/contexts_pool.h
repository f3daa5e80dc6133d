#pragma once

#include <memory>

#include "ecs_world/contexts.h"

/// Worlds are costly to build, so the rooms of a process pass them on. Any thread may use the pool.
namespace Qel::Lumo::Shared::ContextsPool {

/// An empty world.
std::unique_ptr<Contexts> Get();

/// Empties a world and keeps it, while only a few are kept. One that cannot be emptied is dropped.
void Return(std::unique_ptr<Contexts> contexts);

} // namespace Qel::Lumo::Shared::ContextsPool
