/*
 * Builds the retry policies for server calls. A shared helper sets the count, the wait and the
 * logging, and the public functions then override single parts of its result.
 */
#include "client/meta/connection_consts.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.ConnectionConsts");

constexpr std::array RetryDelays{0.5, 0.5, 1.0, 1.0, 1.0, 1.5, 1.5, 2.0, 3.0};

RetryPolicy Retries(int count, TaskTimers& timers) {
    return {.maxRetries = count,
            .wait = [&timers](int retry) { return timers.After(ConnectionConsts::GetRetryDelay(retry)); },
            .onRetry =
                [](const std::exception_ptr& error) {
                    Log.Debug("Retry operation. Previous result: {0}. {1}", TypeNameOf(error), MessageOf(error));
                }};
}

} // namespace

TimeSpan ConnectionConsts::GetRetryDelay(int attempt) {
    // The attempt is used directly as an index: attempt 1 waits 0.5 s and attempt 3 waits 1 s.
    // From 9 on the last entry repeats, so a tenth retry still waits 3 s.
    return TimeSpan::FromSeconds(attempt < std::ssize(RetryDelays) ? At(RetryDelays, attempt) : RetryDelays.back());
}

RetryPolicy ConnectionConsts::RetryOnTimeoutPipeline(TaskTimers& timers) {
    RetryPolicy policy = Retries(5, timers);
    policy.handles = [](const std::exception_ptr& error) { return ExceptionAs<TimeoutException>(error) != nullptr; };
    return policy;
}

RetryPolicy ConnectionConsts::AlwaysRetryPipeline(TaskTimers& timers) {
    return Retries(10, timers);
}

RetryPolicy ConnectionConsts::RetryUntilGetResult(TaskTimers& timers) {
    RetryPolicy policy = AlwaysRetryPipeline(timers);
    // Replaces the shared logger because a refused result comes without an exception, and there
    // would be nothing to describe.
    policy.onRetry = [](const std::exception_ptr& error) {
        Log.Debug("Retry operation. Previous result: {0}", error ? DescribeException(error) : "None()");
    };
    return policy;
}

} // namespace Qel::Lumo::Client
