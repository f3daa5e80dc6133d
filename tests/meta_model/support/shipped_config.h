#pragma once

#include "meta_engine/server/scripts.h"
#include "meta_model/config/lumo_game_config.h"

namespace Qel::Testing {

/// Stands in for the expression language: an expression is "true", "false", or one name of its context without
/// arguments. Anything else is false.
class FakeScriptEngine final : public Meta::Engine::IScriptEngine {
public:
    bool EvalExpressionAsBool(const Meta::Engine::ScriptDescriptor& script,
                              Meta::Engine::IScriptContext& context) override {
        return EvalExpressionAsInt(script, context) != 0;
    }

    std::int32_t EvalExpressionAsInt(const Meta::Engine::ScriptDescriptor& script,
                                     Meta::Engine::IScriptContext& context) override;
};

/// Compiles the game's tables with those of `yaml` added, each in place of the table that has its id.
Lumo::Model::Parsed<Meta::Engine::GameConfig> CompileShippedWith(std::string_view yaml);

/// The same, typed. Throws the errors.
std::shared_ptr<const Lumo::Model::LumoGameConfig> ShippedConfigWith(std::string_view yaml);

/// The game's own configuration, compiled once. Its `Source` is what a meta server would hand out.
std::shared_ptr<const Lumo::Model::LumoGameConfig> ShippedConfig();

} // namespace Qel::Testing
