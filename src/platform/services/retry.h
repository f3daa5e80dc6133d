#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "base/task.h"

namespace Qel::Platform {

/// Tasks that complete after a span of the process's clock. Any thread may ask for one; the owner polls every frame.
class TaskTimers {
public:
    Task<> After(TimeSpan span);
    void Poll();

private:
    struct Pending {
        TimeSpan due;
        TaskSource<> source;
    };

    std::mutex _mutex;
    std::vector<Pending> _pending;
};

/// When a failed operation is run again.
struct RetryPolicy {
    int maxRetries = 0;
    /// The wait before a retry, counted from 1.
    std::function<Task<>(int retry)> wait;
    /// Without it, every error is retried.
    std::function<bool(const std::exception_ptr& error)> handles = {};
    /// Called before each wait; the error is null when the result was refused.
    std::function<void(const std::exception_ptr& error)> onRetry = {};

    bool Handles(const std::exception_ptr& error) const { return !handles || handles(error); }
};

/// Runs `operation` until it gives a result that `accepts` takes. When the retries are used up, the last error is
/// thrown or the last result returned.
template <class T, class Accept = std::nullptr_t>
Task<T> Retry(RetryPolicy policy, std::function<Task<T>()> operation, Accept accepts = nullptr) {
    for (int retry = 1;; ++retry) {
        const bool isLast = retry > policy.maxRetries;
        std::exception_ptr error;
        try {
            if constexpr (std::is_null_pointer_v<Accept>) {
                co_return co_await operation();
            } else if (T result = co_await operation(); isLast || accepts(result)) {
                co_return result;
            }
        } catch (...) {
            error = std::current_exception();
            if (isLast || !policy.Handles(error)) {
                throw;
            }
        }
        if (policy.onRetry) {
            policy.onRetry(error);
        }
        co_await policy.wait(retry);
    }
}

} // namespace Qel::Platform
