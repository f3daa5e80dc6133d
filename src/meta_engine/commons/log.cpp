/*
 * Routes lines from named loggers to whichever factory is installed at the moment. On each call a
 * `Logger` asks `LogManager` for the current factory and passes it to its `LazyLog`, which makes a
 * new log only when the factory has changed. Until one is installed, the slot serves a silent
 * factory, or a console one if the sink is redirected. `RepeatedLines` stands apart from this
 * path: it only decides whether a line is due and returns its text.
 */
#include "meta_engine/commons/log.h"

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {
namespace {

// May claim to be enabled and still discard everything; a deferred message's factory is never run.
class NullLog final : public ILog {
public:
    explicit NullLog(bool claimsEnabled) : _claimsEnabled(claimsEnabled) {}

    bool IsEnabled(LogLevel) const override { return _claimsEnabled; }
    void Write(LogLevel, std::string_view) override {}
    void WriteDeferred(LogLevel, const std::function<std::string()>&) override {}

private:
    bool _claimsEnabled;
};

class EngineDebugLog final : public ILog {
public:
    EngineDebugLog(std::string_view name, LogLevel minimumLevel) : _name(name), _minimumLevel(minimumLevel) {}

    bool IsEnabled(LogLevel level) const override { return level >= _minimumLevel; }

    void Write(LogLevel level, std::string_view message) override {
        if (IsEnabled(level)) {
            LogSink::Write(level, Format("[{0}] {1}", _name, message));
        }
    }

    void WriteDeferred(LogLevel level, const std::function<std::string()>& messageFactory) override {
        // Tested before the factory runs, so a line below the minimum level costs no text
        // building.
        if (IsEnabled(level)) {
            Write(level, messageFactory());
        }
    }

private:
    std::string _name;
    LogLevel _minimumLevel;
};

LogFactorySlot& InstalledFactory() {
    // A function-local static is made on the first call, so loggers used while other globals are
    // still being initialised find it ready.
    static LogFactorySlot slot(std::make_shared<NullLogFactory>(true));
    return slot;
}

} // namespace

NullLogFactory::NullLogFactory(bool claimsEnabled) : _log(std::make_shared<NullLog>(claimsEnabled)) {}

std::shared_ptr<ILog> NullLogFactory::Create(std::string_view) {
    return _log;
}

EngineDebugLogFactory::EngineDebugLogFactory(LogLevel minimumLevel) : _minimumLevel(minimumLevel) {}

std::shared_ptr<ILog> EngineDebugLogFactory::Create(std::string_view name) {
    return std::make_shared<EngineDebugLog>(name, _minimumLevel);
}

LogFactorySlot::LogFactorySlot(std::shared_ptr<ILogFactory> silent) : _silent(std::move(silent)) {}

std::shared_ptr<ILogFactory> LogFactorySlot::Get() const {
    // The lock lasts for the whole `if`, so the pointer is copied under it; the sink is asked
    // after its release.
    if (const std::scoped_lock lock(_mutex); _factory) {
        return _factory;
    }
    return LogSink::IsRedirected() ? _console : _silent;
}

void LogFactorySlot::Set(std::shared_ptr<ILogFactory> factory) {
    const std::scoped_lock lock(_mutex);
    _factory = std::move(factory);
}

std::shared_ptr<ILog> LazyLog::Resolve(std::shared_ptr<ILogFactory> factory) const {
    const std::scoped_lock lock(_mutex);
    // Comparing pointers is enough because `_factory` keeps the previous factory alive, so a new
    // one can't take its address.
    if (factory != _factory) {
        // Comes before the move, which empties `factory`. If it throws, the old log and factory
        // stay paired and the next call tries again.
        _log = factory->Create(_name);
        _factory = std::move(factory);
    }
    return _log;
}

std::shared_ptr<ILog> LogManager::Create(std::string_view name) {
    return Factory()->Create(name);
}

std::shared_ptr<ILogFactory> LogManager::Factory() {
    return InstalledFactory().Get();
}

void LogManager::SetFactory(std::shared_ptr<ILogFactory> factory) {
    // Null is refused because the slot reads a null factory as none installed.
    InstalledFactory().Set(Ensure::NotNull(std::move(factory), "factory"));
}

bool Logger::IsDebugEnabled() const {
    return Log()->IsEnabled(LogLevel::Debug);
}

void Logger::D(std::string_view message) const {
    Log()->Write(LogLevel::Debug, message);
}

void Logger::I(std::string_view message) const {
    Log()->Write(LogLevel::Info, message);
}

void Logger::W(std::string_view message) const {
    Log()->Write(LogLevel::Warning, message);
}

void Logger::E(std::string_view message) const {
    Log()->Write(LogLevel::Error, message);
}

void Logger::E(std::string_view message, const std::exception_ptr& exception) const {
    E(Format("{0}\n{1}", message, exception ? DescribeException(exception) : ""));
}

std::shared_ptr<ILog> Logger::Log() const {
    return _log.Resolve(LogManager::Factory());
}

Maybe<std::string> RepeatedLines::Let(std::string_view kind, std::string_view line) {
    const DateTime now = Base::Clock::UtcNow();
    const std::scoped_lock lock(_mutex);
    auto found = _kinds.find(kind);
    if (found == _kinds.end()) {
        if (_kinds.size() >= MaxKinds) {
            // Bounds the memory used by changing kinds, at the price of losing the counts of held
            // lines.
            _kinds.clear();
        }
        _kinds.emplace(std::string(kind), Kind{now});
        return std::string(line);
    }
    Kind& seen = found->second;
    // Measured from the last written line, not the last held one, so a steady stream still gets
    // through once a period. With one minute: written at 0:00, held at 0:20 and 0:40, written at
    // 1:00 with "(and 2 more like it)".
    if (now - seen.written < _period) {
        ++seen.held;
        return {};
    }
    const std::size_t held = std::exchange(seen.held, 0);
    seen.written = now;
    return held == 0 ? std::string(line) : Format("{0} (and {1} more like it)", line, held);
}

} // namespace Qel::Meta::Engine
