#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/format.h"
#include "meta_engine/commons/log.h"

namespace Qel::Lumo::Shared {

using Qel::Meta::Engine::ILog;
using Qel::Meta::Engine::ILogFactory;

/// Receives the exceptions that the game logs.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual bool IsCollectionEnabled() const = 0;
    virtual void RecordException(const std::exception_ptr& exception) = 0;
};

namespace LogSetup {

std::shared_ptr<ILogFactory> Factory();
void SetFactory(std::shared_ptr<ILogFactory> factory);
/// Null switches crash reports off.
void SetCrashReporter(std::shared_ptr<ICrashReporter> reporter);

} // namespace LogSetup

namespace LogManager {

/// A log of the factory installed now; it stays bound to that factory.
std::shared_ptr<ILog> CreateLog(std::string_view name);

} // namespace LogManager

/// One block for each exception of the chain, innermost first.
std::string GetTextForException(const std::exception_ptr& exception);

/// A game class's logger, under the class's full name: `const Logger Log("Qel.Lumo.Shared.Game");`.
/// A format without arguments is written as it stands, braces included.
class Logger {
public:
    constexpr explicit Logger(std::string_view name) : _log(name) {}

    bool IsDebugEnabled() const { return IsEnabled(LogLevel::Debug); }
    bool IsInfoEnabled() const { return IsEnabled(LogLevel::Info); }

    template <class... TArgs>
    void Debug(std::string_view format, const TArgs&... args) const {
        Write(LogLevel::Debug, format, args...);
    }

    template <class... TArgs>
    void Info(std::string_view format, const TArgs&... args) const {
        Write(LogLevel::Info, format, args...);
    }

    template <class... TArgs>
    void Warn(std::string_view format, const TArgs&... args) const {
        Write(LogLevel::Warning, format, args...);
    }

    template <class... TArgs>
    void Error(std::string_view format, const TArgs&... args) const {
        Write(LogLevel::Error, format, args...);
    }

    /// Also reports the exception as a non-fatal crash. In a handler, pass `std::current_exception()`.
    template <class... TArgs>
    void Error(const std::exception_ptr& exception, std::string_view format, const TArgs&... args) const {
        WriteException(exception, Fill(format, args...));
    }

private:
    template <class... TArgs>
    static std::string Fill(std::string_view format, const TArgs&... args) {
        if constexpr (sizeof...(args) == 0) {
            return std::string(format);
        } else {
            return Format(format, args...);
        }
    }

    template <class... TArgs>
    void Write(LogLevel level, std::string_view format, const TArgs&... args) const {
        if (IsEnabled(level)) {
            WriteText(level, Fill(format, args...));
        }
    }

    bool IsEnabled(LogLevel level) const;
    void WriteText(LogLevel level, std::string_view text) const;
    void WriteException(const std::exception_ptr& exception, std::string_view message) const;

    Qel::Meta::Engine::LazyLog _log;
};

} // namespace Qel::Lumo::Shared
