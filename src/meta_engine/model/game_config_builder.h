#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "meta_engine/commons/validated.h"
#include "meta_engine/model/game_config.h"

namespace Qel::Meta::Engine {

class IScriptEngine;

/// A model with the source that it was read from.
template <class TModel>
struct ModelDataSource {
    std::string Name;
    std::vector<std::uint8_t> Data;
    TModel Model;
};

using GameConfigSources = std::vector<ModelDataSource<GameConfigPart>>;

/// A configuration with the parts that it was built from.
struct GameConfigWithParts {
    GameConfig Config;
    GameConfigSources Parts;
};

/// Reads the blueprints of one named source.
class IBlueprintsParser {
public:
    virtual ~IBlueprintsParser() = default;
    virtual Validated<BlueprintsCollection, Error> Parse(const std::string& sourceName, std::istream& source) = 0;
};

/// Turns raw parts into the configuration that players are served.
class IGameConfigBuilder {
public:
    virtual ~IGameConfigBuilder() = default;
    virtual Validated<GameConfigWithParts, Error> CreateGameConfig(IScriptEngine& scriptEngine,
                                                                   const GameConfigSources& gameConfigParts) = 0;
};

/// Joins the parts as they are.
class PassThroughGameConfigBuilder final : public IGameConfigBuilder {
public:
    Validated<GameConfigWithParts, Error> CreateGameConfig(IScriptEngine& scriptEngine,
                                                           const GameConfigSources& gameConfigParts) override;
};

} // namespace Qel::Meta::Engine
