/*
 * Sends each log line to the installed writer or, without one, to standard error.
 */
#include "base/log_sink.h"

#include <cstdio>
#include <mutex>

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::inline Base {
namespace {

struct Console {
    // Held while the writer runs, so lines do not mix and `Replace` waits for a call on another
    // thread to end. Recursive, so that a writer may itself log.
    std::recursive_mutex mutex;
    LogSink::Writer writer;
};

Console& TheConsole() {
    // Made on first use, so static constructors can log too.
    static Console console;
    return console;
}

} // namespace

void LogSink::Write(LogLevel level, std::string_view line) {
    auto& console = TheConsole();
    const std::scoped_lock lock(console.mutex);
    if (console.writer) {
        console.writer(level, line);
    } else {
        std::fputs(Format("{0}: {1}\n", level, line).c_str(), stderr);
    }
}

void LogSink::WriteException(std::string_view context, const std::exception_ptr& error) {
    Write(LogLevel::Error, Format("{0}: {1}", context, DescribeException(error)));
}

bool LogSink::IsRedirected() {
    auto& console = TheConsole();
    const std::scoped_lock lock(console.mutex);
    return console.writer != nullptr;
}

LogSink::Writer LogSink::Replace(Writer writer) {
    auto& console = TheConsole();
    const std::scoped_lock lock(console.mutex);
    return std::exchange(console.writer, std::move(writer));
}

} // namespace Qel::inline Base
