/*
 * Completes delay tasks from a polled list: After queues a deadline under the lock, and Poll takes
 * out the due ones and completes them.
 */
#include "platform/services/retry.h"

#include <algorithm>

#include "base/clock.h"

namespace Qel::Platform {

Task<> TaskTimers::After(TimeSpan span) {
    const std::scoped_lock lock(_mutex);
    _pending.push_back({Clock::Uptime() + span, {}});
    return _pending.back().source.GetTask();
}

void TaskTimers::Poll() {
    // The time is read once, so copying and erasing pick the same entries.
    const auto isDue = [now = Clock::Uptime()](const Pending& pending) { return pending.due <= now; };
    std::vector<Pending> due;
    {
        const std::scoped_lock lock(_mutex);
        std::ranges::copy_if(_pending, std::back_inserter(due), isDue);
        std::erase_if(_pending, isDue);
    }
    // Outside the lock, since whoever resumes may ask for the next delay.
    for (const Pending& pending : due) {
        pending.source.TrySetResult();
    }
}

} // namespace Qel::Platform
