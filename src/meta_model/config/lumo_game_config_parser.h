#pragma once

#include "meta_engine/model/game_config_builder.h"
#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

/// Compiles the raw tables into the configuration that players are served. It never throws: it reports all the errors
/// of the first group of tables that has any.
class LumoGameConfigParser final : public IGameConfigBuilder {
public:
    Parsed<GameConfigWithParts> CreateGameConfig(IScriptEngine& scriptEngine,
                                                 const GameConfigSources& gameConfigParts) override;
};

} // namespace Qel::Lumo::Meta::Model
