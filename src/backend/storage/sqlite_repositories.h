#pragma once

#include <filesystem>

#include "meta_engine/server/persistence/repositories.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// The repositories kept in `folder`, which is made if need be. A write is on disk when it returns, and other processes
/// may share the folder. Any thread may use them. Throws `IOException` for a file that is not our database.
Engine::MetaRepositories OpenSqliteRepositories(const std::filesystem::path& folder);

} // namespace Qel::Lumo::Backend
