#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/log_sink.h"
#include "base/maybe.h"

namespace Qel::Meta::Engine {

/// A named destination of log lines. Called from any thread.
class ILog {
public:
    virtual ~ILog() = default;
    virtual bool IsEnabled(LogLevel level) const = 0;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    /// `messageFactory` runs only if the line is written.
    virtual void WriteDeferred(LogLevel level, const std::function<std::string()>& messageFactory) = 0;
};

/// Makes the logs of one application. The meta engine and the game are each given one at start-up.
class ILogFactory {
public:
    virtual ~ILogFactory() = default;
    virtual std::shared_ptr<ILog> Create(std::string_view name) = 0;
};

/// Stands in until a real factory is installed: every name gets the one log that writes nothing.
class NullLogFactory final : public ILogFactory {
public:
    /// `claimsEnabled` is what that log answers to `IsEnabled`.
    explicit NullLogFactory(bool claimsEnabled);
    std::shared_ptr<ILog> Create(std::string_view name) override;

private:
    std::shared_ptr<ILog> _log;
};

/// Makes logs that write "[name] text" to the process's `LogSink`, from a minimum level on.
class EngineDebugLogFactory final : public ILogFactory {
public:
    explicit EngineDebugLogFactory(LogLevel minimumLevel);
    std::shared_ptr<ILog> Create(std::string_view name) override;

private:
    LogLevel _minimumLevel;
};

/// The process-wide place of one facade's installed factory. Until one is installed its logs are silent, unless
/// somebody has redirected the `LogSink` in order to hear them.
class LogFactorySlot {
public:
    explicit LogFactorySlot(std::shared_ptr<ILogFactory> silent);
    std::shared_ptr<ILogFactory> Get() const;
    void Set(std::shared_ptr<ILogFactory> factory);

private:
    mutable std::mutex _mutex;
    const std::shared_ptr<ILogFactory> _silent;
    const std::shared_ptr<ILogFactory> _console = std::make_shared<EngineDebugLogFactory>(LogLevel::Debug);
    std::shared_ptr<ILogFactory> _factory;
};

/// A log that is made on first use, and again after another factory was installed, so that it can be a constant.
class LazyLog {
public:
    /// `name` must outlive the log.
    constexpr explicit LazyLog(std::string_view name) : _name(name) {}
    std::shared_ptr<ILog> Resolve(std::shared_ptr<ILogFactory> factory) const;

private:
    std::string_view _name;
    mutable std::mutex _mutex;
    mutable std::shared_ptr<ILogFactory> _factory;
    mutable std::shared_ptr<ILog> _log;
};

namespace LogManager {

/// A log of the factory installed now; it stays bound to that factory.
std::shared_ptr<ILog> Create(std::string_view name);
std::shared_ptr<ILogFactory> Factory();
void SetFactory(std::shared_ptr<ILogFactory> factory);

} // namespace LogManager

/// A meta engine class's logger, under the class's short name: `const Logger Log("GatewayTransport");`.
/// It takes finished texts.
class Logger {
public:
    constexpr explicit Logger(std::string_view name) : _log(name) {}

    bool IsDebugEnabled() const;
    void D(std::string_view message) const;
    void I(std::string_view message) const;
    void W(std::string_view message) const;
    void E(std::string_view message) const;
    /// Adds the exception's full text on the next line.
    void E(std::string_view message, const std::exception_ptr& exception) const;

private:
    std::shared_ptr<ILog> Log() const;

    LazyLog _log;
};

/// Lets a line of each kind through once a period, with how many of its kind were held back since the last, so that
/// a peer that repeats what is refused can't fill the log. The kind is what repeats: a request and a reason, not the
/// values that a peer chooses. Any thread may use it; time is the injected clock's.
class RepeatedLines {
public:
    explicit RepeatedLines(TimeSpan period = TimeSpan::FromMinutes(1)) : _period(period) {}

    /// The line to write now, or none while its kind is held back.
    Maybe<std::string> Let(std::string_view kind, std::string_view line);

private:
    struct Kind {
        DateTime written;
        std::size_t held = 0;
    };
    /// Past it the kinds are forgotten, and each writes its next line.
    static constexpr std::size_t MaxKinds = 1024;

    const TimeSpan _period;
    std::mutex _mutex;
    std::map<std::string, Kind, std::less<>> _kinds;
};

} // namespace Qel::Meta::Engine
