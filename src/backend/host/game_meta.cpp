#include "backend/host/game_meta.h"

#include "backend/storage/sqlite_repositories.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

GameMeta LoadGameMeta(const std::filesystem::path&) {
    const auto rules = std::make_shared<MetaRules>();
    rules->Commands.AddDefaultHandlers();
    return {rules, {}};
}

MetaRepositories OpenMetaStore(const std::filesystem::path& dataFolder, const GameMeta& game) {
    MetaRepositories repositories = OpenSqliteRepositories(dataFolder);
    repositories.GameConfigs->Publish(game.Config, "content");
    return repositories;
}

}
