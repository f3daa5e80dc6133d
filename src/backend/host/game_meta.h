#pragma once

#include <filesystem>
#include <memory>

#include "meta_engine/server/meta_rules.h"
#include "meta_engine/server/persistence/repositories.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// What makes a meta server this game's, wherever it runs.
struct GameMeta {
    std::shared_ptr<const Engine::MetaRules> Rules;
    Engine::GameConfigWithParts Config;
};

/// The game's handlers, hooks and expressions, and the tables of `contentFolder`, compiled.
GameMeta LoadGameMeta(const std::filesystem::path& contentFolder);

/// The saved players of `dataFolder`, with the game's configuration as the current one.
Engine::MetaRepositories OpenMetaStore(const std::filesystem::path& dataFolder, const GameMeta& game);

} // namespace Qel::Lumo::Backend
