#pragma once

#include <filesystem>

#include "base/exceptions.h"
#include "meta_engine/server/persistence/repositories.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// The saved players' file is there, but cut short or overwritten. Its message names the file.
QEL_EXCEPTION_KIND(DamagedStoreException, IOException);

/// The repositories kept in `folder`, which is made if need be. A write is on disk when it returns, and other processes
/// may share the folder. Any thread may use them. Throws `DamagedStoreException` for a damaged file, and
/// `IOException` for one that can't be opened at all.
Engine::MetaRepositories OpenSqliteRepositories(const std::filesystem::path& folder);

/// The file that `OpenSqliteRepositories` keeps in `folder`.
std::filesystem::path StoreFileIn(const std::filesystem::path& folder);

/// Renames the damaged file of `folder`, with its journal, to a name that no file has yet, so that the next opening
/// starts afresh. Gives the new name.
std::filesystem::path SetAsideDamagedStore(const std::filesystem::path& folder);

} // namespace Qel::Lumo::Backend
