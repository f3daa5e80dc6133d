/*
 * Carries callbacks from other threads to the thread that ticks. Enqueue appends under the mutex,
 * and each tick swaps the list out and runs it unlocked, so a slow action does not block the
 * enqueuing threads.
 */
#include "shared/foundation/main_thread_actions_queue.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.Utils.MainThreadActionsQueue");

}

MainThreadActionsQueue::MainThreadActionsQueue(ITimeProvider& mainThreadUpdate) {
    _tick.SetProvider(&mainThreadUpdate);
}

void MainThreadActionsQueue::Enqueue(std::function<void()> action, CallSite site) {
    const std::scoped_lock lock(_mutex);
    if (!_disposed) {
        _actionsQueue.push_back({std::move(action), site});
    }
}

void MainThreadActionsQueue::Dispose() {
    _tick.SetProvider(nullptr);
    // Declared before the lock, so the dropped actions are destroyed after the mutex is released,
    // and a destructor of something they captured may call Enqueue.
    std::vector<ScheduledAction> dropped;
    const std::scoped_lock lock(_mutex);
    dropped.swap(_actionsQueue);
    _disposed = true;
}

void MainThreadActionsQueue::OnMainThreadUpdate(float) {
    {
        const std::scoped_lock lock(_mutex);
        // An action may call Enqueue without deadlock; what it adds waits for the next tick. The
        // vector swapped in must be empty, or old actions would run again.
        _actionsToPerform.swap(_actionsQueue);
    }
    for (const ScheduledAction& scheduled : _actionsToPerform) {
        ExecuteAction(scheduled);
    }
    _actionsToPerform.clear();
}

void MainThreadActionsQueue::ExecuteAction(const ScheduledAction& scheduled) {
    try {
        scheduled.action();
    } catch (...) {
        Log.Error(std::current_exception(),
                  "Unexpected error on process action (member_name={0},source_path={1},source_line={2})",
                  scheduled.site.memberName, scheduled.site.sourceFilePath, scheduled.site.sourceLineNumber);
    }
}

} // namespace Qel::Lumo::Shared
