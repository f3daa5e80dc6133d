/*
 * Connects loggers to a log factory and a crash reporter, both replaceable at run time. A `Logger`
 * passes the current factory to its lazy log on each call, while `LogManager` creates a log from
 * the factory once.
 */
#include "shared/foundation/log.h"

#include <atomic>

#include "base/exceptions.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Shared {
namespace {

Qel::Meta::Engine::LogFactorySlot& InstalledFactory() {
    // Built on first use, so loggers that run during static initialisation already find a factory.
    static Qel::Meta::Engine::LogFactorySlot slot(std::make_shared<Qel::Meta::Engine::NullLogFactory>(false));
    return slot;
}

std::atomic<std::shared_ptr<ICrashReporter>> crashReporter;

} // namespace

std::shared_ptr<ILogFactory> LogSetup::Factory() {
    return InstalledFactory().Get();
}

void LogSetup::SetFactory(std::shared_ptr<ILogFactory> factory) {
    InstalledFactory().Set(Ensure::NotNull(std::move(factory), "value", "Log factory should be specified."));
}

void LogSetup::SetCrashReporter(std::shared_ptr<ICrashReporter> reporter) {
    crashReporter = std::move(reporter);
}

std::shared_ptr<ILog> LogManager::CreateLog(std::string_view name) {
    return LogSetup::Factory()->Create(name);
}

std::string GetTextForException(const std::exception_ptr& exception) {
    const auto* ours = ExceptionAs<Exception>(exception);
    // Recursion puts the inner text first: A wrapping B wrapping C prints C, B, A. An exception of
    // a type other than `Exception` ends the chain.
    const std::string inner = ours && ours->InnerException() ? GetTextForException(ours->InnerException()) + "\n" : "";
    return inner + Format("---Exception---: {0}\n---Message---: {1}\n---StackTrace---: \n\n\n", TypeNameOf(exception),
                          MessageOf(exception));
}

bool Logger::IsEnabled(LogLevel level) const {
    return _log.Resolve(LogSetup::Factory())->IsEnabled(level);
}

void Logger::WriteText(LogLevel level, std::string_view text) const {
    _log.Resolve(LogSetup::Factory())->Write(level, text);
}

void Logger::WriteException(const std::exception_ptr& exception, std::string_view message) const {
    // The loaded pointer keeps the reporter alive through the call, even if another thread
    // replaces it meanwhile.
    if (const auto reporter = crashReporter.load(); reporter && reporter->IsCollectionEnabled()) {
        reporter->RecordException(exception);
    }
    // Skips the level test that `Write` makes.
    WriteText(LogLevel::Error, Format("{0}\n---\n{1}", message, GetTextForException(exception)));
}

} // namespace Qel::Lumo::Shared
