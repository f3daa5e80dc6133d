#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log_sink.h"

namespace Qel::Testing {

/// Catches all that the platform, the meta engine and the game log while it lives, and fails the test at its end for
/// each error that was not taken. Pipelines, routines and threads swallow exceptions, so any test that runs them has
/// one.
class LogGuard {
public:
    LogGuard();
    LogGuard(const LogGuard&) = delete;
    LogGuard& operator=(const LogGuard&) = delete;
    ~LogGuard();

    /// Marks the errors that contain `fragment` as expected, and counts them.
    int TakeErrors(std::string_view fragment);

    /// Whether a line of any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// How many lines of any level do.
    int Count(std::string_view fragment) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _errors;
    LogSink::Writer _previousWriter;
};

} // namespace Qel::Testing
