/*
 * Compiles the shipped tables, with a test's own put in place of those sharing an id, into
 * configurations that tests can query. Conditions are evaluated by FakeScriptEngine, which has the
 * context expose its names to a NameReader and takes the value of the one that equals the
 * expression.
 */
#include "meta_model/support/shipped_config.h"

#include "meta_model/config/lumo_game_config_parser.h"
#include "meta_model/config/raw_tables.h"

namespace Qel::Testing {

using namespace Lumo::Model;

namespace {

struct NameReader final : IScriptBindings {
    explicit NameReader(std::string_view source) : source(source) {}

    void Property(std::string_view name, std::function<ScriptValue()> read) override {
        if (source == name) {
            value = read();
        }
    }

    void Operation(std::string_view name, std::function<ScriptValue(const ScriptArguments&)> call) override {
        if (source == Format("{0}()", name)) {
            value = call({});
        }
    }

    std::string_view source;
    // Starts as the result for the literals; a matching name replaces it later. It reads source,
    // so it must stay declared after it.
    ScriptValue value = source == "true";
};

template <class T>
T OrThrow(Parsed<T> parsed) {
    if (parsed.IsFail()) {
        throw InvalidOperationException(RawTables::Report(parsed.Errors()));
    }
    return std::move(parsed).Model();
}

} // namespace

std::int32_t FakeScriptEngine::EvalExpressionAsInt(const ScriptDescriptor& script, IScriptContext& context) {
    NameReader reader(script.SourceCode());
    context.Expose(reader);
    // A true becomes 1, which EvalExpressionAsBool reads back as true.
    return std::visit([](auto value) { return static_cast<std::int32_t>(value); }, reader.value);
}

Parsed<GameConfig> CompileShippedWith(std::string_view yaml) {
    // Loaded at the first call and kept for the later ones.
    static const GameConfigSources shipped = OrThrow(RawTables::Load(RawTables::ShippedFolder()));
    GameConfigSources sources = OrThrow(RawTables::Parse("test", yaml));
    // A copy, because the insertion below may move the elements of sources and leave a reference
    // dangling.
    const BlueprintsCollection replacements = sources.front().Model.Blueprints;
    Blueprints kept;
    for (const auto& source : shipped) {
        std::ranges::copy_if(source.Model.Blueprints, std::back_inserter(kept),
                             [&](const Blueprint& table) { return !replacements.FindById(table.Id()); });
    }
    sources.insert(sources.begin(), {"shipped", {}, {"shipped", BlueprintsCollection(kept)}});
    FakeScriptEngine scriptEngine;
    return LumoGameConfigParser().CreateGameConfig(scriptEngine, sources).Map(&GameConfigWithParts::Config);
}

std::shared_ptr<const LumoGameConfig> ShippedConfigWith(std::string_view yaml) {
    return LumoGameConfig::CreateFrom(OrThrow(CompileShippedWith(yaml)), false);
}

std::shared_ptr<const LumoGameConfig> ShippedConfig() {
    // If this throws, the static stays uninitialised and the next call compiles again.
    static const auto config = ShippedConfigWith("");
    return config;
}

} // namespace Qel::Testing
