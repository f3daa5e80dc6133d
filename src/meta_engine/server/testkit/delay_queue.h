#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "base/date_time.h"

namespace Qel::Meta::Engine {

/// Runs actions on a thread of its own once their wait has passed on the process's clock. Those that still wait when
/// it dies are dropped.
class DelayQueue {
public:
    /// Without a wait the action runs inside the call. It must not throw.
    void After(TimeSpan wait, std::function<void()> action);

private:
    void Run(const std::stop_token& stop);

    std::mutex _mutex;
    std::condition_variable_any _added;
    std::multimap<TimeSpan, std::function<void()>> _actionsByUptime;
    std::jthread _thread;
};

} // namespace Qel::Meta::Engine
