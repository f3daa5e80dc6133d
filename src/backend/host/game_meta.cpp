/*
 * Builds the game's rules and configuration from its content folder, and opens the saved data with
 * them. LoadGameMeta has to run first, since OpenMetaStore publishes the configuration that it
 * returns.
 */
#include "backend/host/game_meta.h"

#include "backend/expressions/compile_tables.h"
#include "backend/expressions/lua_script_engine.h"
#include "backend/handlers/game_rules.h"
#include "backend/storage/sqlite_repositories.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

GameMeta LoadGameMeta(const std::filesystem::path& contentFolder) {
    const auto rules = std::make_shared<MetaRules>();
    RegisterGameRules(rules->Commands, rules->Hooks,
                      std::make_shared<const TutorialSteps>(TutorialSteps::ReadFrom(contentFolder)));
    rules->Commands.AddDefaultHandlers();
    rules->ScriptEngines = std::make_shared<LuaScriptEngineFactory>();
    return {rules, CompileTables(contentFolder / "Tables")};
}

MetaRepositories OpenMetaStore(const std::filesystem::path& dataFolder, const GameMeta& game) {
    MetaRepositories repositories = OpenSqliteRepositories(dataFolder);
    // Done on each opening and before the repositories are handed out, so the caller gets them
    // with this content's configuration already published.
    repositories.GameConfigs->Publish(game.Config, "content");
    return repositories;
}

} // namespace Qel::Lumo::Backend
