#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "base/maybe.h"

namespace Qel::Meta::Engine {

/// The text of a configuration expression.
class ScriptDescriptor {
public:
    ScriptDescriptor() : ScriptDescriptor(std::string()) {}
    explicit ScriptDescriptor(std::string sourceCode) : _hash(HashOf(sourceCode)), _sourceCode(std::move(sourceCode)) {}

    const std::string& SourceCode() const { return _sourceCode; }
    std::size_t GetHashCode() const { return _hash; }
    bool operator==(const ScriptDescriptor&) const = default;

private:
    std::size_t _hash;
    std::string _sourceCode;
};

using ScriptValue = std::variant<bool, std::int32_t, double>;

/// The texts that an expression passed to an operation. One that is left out, or nil, is absent.
struct ScriptArguments {
    std::vector<Maybe<std::string>> Values;

    Maybe<std::string> Optional(std::size_t index) const;
    /// Throws when it is absent.
    std::string Required(std::size_t index) const;
};

/// Where a context lists what expressions may use. The callbacks are kept for one evaluation only.
class IScriptBindings {
public:
    /// Read as `name`.
    virtual void Property(std::string_view name, std::function<ScriptValue()> read) = 0;
    /// Called as `name(...)`.
    virtual void Operation(std::string_view name, std::function<ScriptValue(const ScriptArguments&)> call) = 0;

protected:
    ~IScriptBindings() = default;
};

/// The object against which an expression is evaluated.
class IScriptContext {
public:
    virtual ~IScriptContext() = default;
    virtual void Expose(IScriptBindings& bindings) = 0;
};

/// Evaluates configuration expressions. Every failure, of the text or of an operation it calls, is thrown.
class IScriptEngine {
public:
    virtual ~IScriptEngine() = default;
    virtual bool EvalExpressionAsBool(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) = 0;
    virtual std::int32_t EvalExpressionAsInt(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) = 0;
};

class IScriptEngineFactory {
public:
    virtual ~IScriptEngineFactory() = default;
    virtual std::unique_ptr<IScriptEngine> Create() = 0;
};

/// Refuses every evaluation.
class UnConfiguredScriptEngine final : public IScriptEngine {
public:
    bool EvalExpressionAsBool(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) override;
    std::int32_t EvalExpressionAsInt(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) override;
};

class UnConfiguredScriptEngineFactory final : public IScriptEngineFactory {
public:
    std::unique_ptr<IScriptEngine> Create() override { return std::make_unique<UnConfiguredScriptEngine>(); }
};

/// Lends engines, which are costly to make.
class IScriptEnginePool {
public:
    virtual ~IScriptEnginePool() = default;
    virtual std::unique_ptr<IScriptEngine> Get() = 0;
    virtual void Return(std::unique_ptr<IScriptEngine> scriptEngine) = 0;
};

/// Makes one engine on first demand and lends it to one borrower at a time, on any thread.
class SingleScriptEnginePool final : public IScriptEnginePool {
public:
    explicit SingleScriptEnginePool(std::shared_ptr<IScriptEngineFactory> factory) : _factory(std::move(factory)) {}

    std::unique_ptr<IScriptEngine> Get() override;
    void Return(std::unique_ptr<IScriptEngine> scriptEngine) override;

private:
    std::shared_ptr<IScriptEngineFactory> _factory;
    std::mutex _mutex;
    std::unique_ptr<IScriptEngine> _idle;
    bool _made = false;
};

/// The engine of one operation: it borrows from the pool only when something is evaluated.
class LazyScriptEngineAccessor final : public IScriptEngine {
public:
    explicit LazyScriptEngineAccessor(IScriptEnginePool& pool) : _pool(pool) {}
    ~LazyScriptEngineAccessor() override { Dispose(); }

    bool EvalExpressionAsBool(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) override;
    std::int32_t EvalExpressionAsInt(const ScriptDescriptor& scriptDescriptor, IScriptContext& context) override;

    /// Gives the engine back; later evaluations fail.
    void Dispose();

private:
    IScriptEngine& Borrowed();

    IScriptEnginePool& _pool;
    std::unique_ptr<IScriptEngine> _engine;
    bool _disposed = false;
};

} // namespace Qel::Meta::Engine
