/*
 * Reads the text arguments of a script call and lends a single script engine to whoever evaluates
 * expressions. An accessor borrows from the pool at its first evaluation, keeps the engine for
 * later ones and gives it back in Dispose, which its destructor also runs. The pool must therefore
 * outlive its accessors. The mutex guards only the handover, not the evaluation.
 */
#include "meta_engine/server/scripts.h"

#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {
namespace {

constexpr const char* NotConfigured = "Script engine isn't configured";

}

Maybe<std::string> ScriptArguments::Optional(std::size_t index) const {
    return index < Values.size() ? Values[index] : Maybe<std::string>();
}

std::string ScriptArguments::Required(std::size_t index) const {
    Maybe<std::string> value = Optional(index);
    if (!value) {
        // Indexes start at 0 but the message counts from 1, so a missing Values[0] is reported as
        // argument 1.
        throw ArgumentException(Format("Argument {0} is required", index + 1));
    }
    return *std::move(value);
}

bool UnConfiguredScriptEngine::EvalExpressionAsBool(const ScriptDescriptor&, IScriptContext&) {
    throw InvalidOperationException(NotConfigured);
}

std::int32_t UnConfiguredScriptEngine::EvalExpressionAsInt(const ScriptDescriptor&, IScriptContext&) {
    throw InvalidOperationException(NotConfigured);
}

std::unique_ptr<IScriptEngine> SingleScriptEnginePool::Get() {
    const std::scoped_lock lock(_mutex);
    // An empty `_idle` means either not made yet or lent out, and `_made` tells the two apart. It
    // is set after Create, so a factory that throws leaves the pool able to try again.
    if (!_idle) {
        Ensure::That(!_made, "Only one script engine can be obtained from SingleScriptEnginePool");
        _idle = _factory->Create();
        _made = true;
    }
    return std::move(_idle);
}

void SingleScriptEnginePool::Return(std::unique_ptr<IScriptEngine> scriptEngine) {
    const std::scoped_lock lock(_mutex);
    Ensure::That(!_idle, "Attempt to return more then one script engine");
    _idle = std::move(scriptEngine);
}

bool LazyScriptEngineAccessor::EvalExpressionAsBool(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) {
    return Borrowed().EvalExpressionAsBool(scriptDescriptor, context);
}

std::int32_t LazyScriptEngineAccessor::EvalExpressionAsInt(const ScriptDescriptor& scriptDescriptor,
                                                           IScriptContext& context) {
    return Borrowed().EvalExpressionAsInt(scriptDescriptor, context);
}

void LazyScriptEngineAccessor::Dispose() {
    // Set even if nothing was borrowed, so that a later evaluation cannot fetch an engine.
    _disposed = true;
    if (_engine) {
        _pool.Return(std::move(_engine));
    }
}

IScriptEngine& LazyScriptEngineAccessor::Borrowed() {
    if (!_engine) {
        Ensure::That(!_disposed, "Script engine is detached from player session");
        _engine = _pool.Get();
    }
    return *_engine;
}

} // namespace Qel::Meta::Engine
