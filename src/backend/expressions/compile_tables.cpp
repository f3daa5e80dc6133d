/*
 * Turns a folder of raw tables into a game config: the tables are loaded, compiled with a Lua
 * engine at hand for their expressions, and the result is built once more as a LumoGameConfig for
 * trial. Each step needs the one before it, and the first failure ends the run by an exception.
 */
#include "backend/expressions/compile_tables.h"

#include "backend/expressions/lua_script_engine.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/config/lumo_game_config_parser.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Backend {
namespace {

// Unwraps a parse result or throws its errors as one report. The load passes no sources, since
// they are what it is about to produce.
template <class T>
T OrReport(Model::Parsed<T> parsed, const Engine::GameConfigSources& sources = {}) {
    if (parsed.IsFail()) {
        throw Shared::LumoException(std::string(Text::Trim(Model::RawTables::Report(parsed.Errors(), sources))));
    }
    return std::move(parsed).Model();
}

} // namespace

Engine::GameConfigWithParts CompileTables(const std::filesystem::path& folder) {
    const Engine::GameConfigSources sources = OrReport(Model::RawTables::Load(folder));
    LuaScriptEngine scriptEngine;
    auto compiled = OrReport(Model::LumoGameConfigParser().CreateGameConfig(scriptEngine, sources), sources);
    // What no client could load must not be served.
    Model::LumoGameConfig::CreateFrom(compiled.Config, false);
    return compiled;
}

} // namespace Qel::Lumo::Backend
