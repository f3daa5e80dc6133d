#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "base/log_sink.h"

namespace Qel::Lumo {

/// Counts the errors and warnings of a run. Unless it is verbose it prints only warnings and errors, and each text
/// once. An error whose line holds `expected` is the run's own doing: it is neither counted nor, unless verbose,
/// printed.
class LogWatch {
public:
    explicit LogWatch(bool verbose, std::string expected = {});
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    int Errors() const { return _errors; }
    int ExpectedErrors() const { return _expectedErrors; }
    int Warnings() const { return _warnings; }
    /// The first error that counts, or empty.
    std::string FirstError() const;

private:
    mutable std::mutex _mutex;
    const std::string _expected;
    std::atomic<int> _errors = 0;
    std::atomic<int> _expectedErrors = 0;
    std::atomic<int> _warnings = 0;
    std::string _firstError;
    std::set<std::string> _printed;
    LogSink::Writer _previous;
};

} // namespace Qel::Lumo
