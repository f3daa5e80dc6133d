/*
 * Keeps delayed actions sorted by due time and runs them one by one on a thread started by the
 * first action that has to wait.
 */
#include "meta_engine/server/testkit/delay_queue.h"

#include <chrono>
#include <utility>

#include "base/clock.h"
#include "meta_engine/commons/work_queue.h"

namespace Qel::Meta::Engine {
namespace {

/// The clock may be one that jumps, so it is polled rather than slept on.
constexpr std::chrono::milliseconds PollPeriod(1);

} // namespace

void DelayQueue::After(TimeSpan wait, std::function<void()> action) {
    if (wait <= TimeSpan::Zero()) {
        action();
        return;
    }
    const std::scoped_lock lock(_mutex);
    _actionsByUptime.emplace(Clock::Uptime() + wait, std::move(action));
    if (!_thread.joinable()) {
        _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    _added.notify_one();
}

void DelayQueue::Run(const std::stop_token& stop) {
    NameCurrentThread("gw-in-process");
    std::unique_lock lock(_mutex);
    // The wait also returns true when a stop comes while actions are queued, hence the second
    // check, which drops them.
    while (_added.wait(lock, stop, [this] { return !_actionsByUptime.empty(); }) && !stop.stop_requested()) {
        if (_actionsByUptime.begin()->first > Clock::Uptime()) {
            _added.wait_for(lock, PollPeriod);
            continue;
        }
        auto due = _actionsByUptime.extract(_actionsByUptime.begin());
        // Unlocked, so the action may call After itself. The exchange destroys the action's
        // captures before the lock is taken again.
        lock.unlock();
        std::exchange(due.mapped(), nullptr)();
        lock.lock();
    }
}

} // namespace Qel::Meta::Engine
