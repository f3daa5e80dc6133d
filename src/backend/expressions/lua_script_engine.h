#pragma once

#include <memory>

#include "meta_engine/server/scripts.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// Evaluates configuration expressions as Lua. An expression sees only the names of its context: there is no library,
/// nothing can be stored between evaluations, and time and memory are limited. One thread at a time.
class LuaScriptEngine final : public Engine::IScriptEngine {
public:
    static constexpr int MaxInstructions = 100'000;
    static constexpr std::size_t MaxBytes = 1 << 20;

    LuaScriptEngine();
    ~LuaScriptEngine() override;

    /// The result must be a boolean.
    bool EvalExpressionAsBool(const Engine::ScriptDescriptor& scriptDescriptor,
                              Engine::IScriptContext& context) override;
    /// The result must be a whole number, or a boolean, which counts as 1 or 0.
    std::int32_t EvalExpressionAsInt(const Engine::ScriptDescriptor& scriptDescriptor,
                                     Engine::IScriptContext& context) override;

private:
    class Sandbox;
    std::unique_ptr<Sandbox> _sandbox;
};

class LuaScriptEngineFactory final : public Engine::IScriptEngineFactory {
public:
    std::unique_ptr<Engine::IScriptEngine> Create() override { return std::make_unique<LuaScriptEngine>(); }
};

} // namespace Qel::Lumo::Backend
