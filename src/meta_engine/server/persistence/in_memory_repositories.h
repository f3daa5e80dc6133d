#pragma once

#include "meta_engine/server/persistence/repositories.h"

namespace Qel::Meta::Engine {

/// Empty repositories that last as long as they are held. Only that of the players takes a lock, and it hands out
/// every transaction of a player rather than a snapshot.
MetaRepositories MakeInMemoryRepositories();

} // namespace Qel::Meta::Engine
