#pragma once

#include "platform/services/retry.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// How calls to the servers are retried. The timers must outlive every call.
namespace ConnectionConsts {
/// The wait before a retry, counted from 1.
TimeSpan GetRetryDelay(int attempt);
/// Five retries, and only after a time-out.
RetryPolicy RetryOnTimeoutPipeline(TaskTimers& timers);
/// Ten retries, whatever went wrong.
RetryPolicy AlwaysRetryPipeline(TaskTimers& timers);
/// The same, for a call whose result may also be refused.
RetryPolicy RetryUntilGetResult(TaskTimers& timers);
} // namespace ConnectionConsts

} // namespace Qel::Lumo::Client
