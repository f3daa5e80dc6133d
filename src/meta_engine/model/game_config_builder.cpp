/*
 * Joins the models of the given sources, in order, into one configuration and returns it with a
 * copy of those sources.
 */
#include "meta_engine/model/game_config_builder.h"

namespace Qel::Meta::Engine {

Validated<GameConfigWithParts, Error>
PassThroughGameConfigBuilder::CreateGameConfig(IScriptEngine&, const GameConfigSources& gameConfigParts) {
    std::vector<GameConfigPart> parts;
    for (const auto& source : gameConfigParts) {
        parts.push_back(source.Model);
    }
    return GameConfigWithParts{GameConfig::FromParts(parts), gameConfigParts};
}

} // namespace Qel::Meta::Engine
