#pragma once

#include <filesystem>

#include "meta_engine/model/game_config_builder.h"
#include "meta_model/config/raw_tables.h"

namespace Qel::Lumo::Backend {

/// Reads and compiles the raw tables in `folder`, trying their expressions. Throws `LumoException` with one line for
/// each fault.
Engine::GameConfigWithParts CompileTables(const std::filesystem::path& folder = Model::RawTables::ShippedFolder());

} // namespace Qel::Lumo::Backend
