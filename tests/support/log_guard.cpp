/*
 * Takes the place of the log writer for the guard's lifetime, keeps the lines, and turns the
 * errors still left at the end into test failures.
 */
#include "support/log_guard.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Qel::Testing {
namespace {

auto Containing(std::string_view fragment) {
    return [fragment](const std::string& line) { return line.find(fragment) != std::string::npos; };
}

} // namespace

LogGuard::LogGuard() {
    _previousWriter = LogSink::Replace([this](LogLevel level, std::string_view line) {
        // Lines may come from several threads, so each access to the lists during logging takes
        // this lock.
        const std::scoped_lock lock(_mutex);
        _lines.emplace_back(line);
        if (level == LogLevel::Error) {
            _errors.emplace_back(line);
        }
    });
}

LogGuard::~LogGuard() {
    // Put back first: the installed writer holds a pointer to this guard, and the loop below reads
    // the errors without the lock.
    LogSink::Replace(std::move(_previousWriter));
    constexpr std::size_t MaxReported = 10;
    for (std::size_t index = 0; index < std::min(_errors.size(), MaxReported); ++index) {
        ADD_FAILURE() << "Unexpected logged error " << index + 1 << " of " << _errors.size() << ": " << _errors[index];
    }
}

int LogGuard::TakeErrors(std::string_view fragment) {
    const std::scoped_lock lock(_mutex);
    // Leaves the full list of lines alone, so Contains and Count still find an error that was
    // taken.
    return static_cast<int>(std::erase_if(_errors, Containing(fragment)));
}

bool LogGuard::Contains(std::string_view fragment) const {
    const std::scoped_lock lock(_mutex);
    return std::ranges::any_of(_lines, Containing(fragment));
}

int LogGuard::Count(std::string_view fragment) const {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(std::ranges::count_if(_lines, Containing(fragment)));
}

} // namespace Qel::Testing
