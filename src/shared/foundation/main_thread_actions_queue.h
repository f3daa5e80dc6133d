#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "shared/foundation/time_provider.h"

namespace Qel::Lumo::Shared {

/// Where a call was written. The defaults are filled in at the place that constructs it.
struct CallSite {
    const char* memberName = __builtin_FUNCTION();
    const char* sourceFilePath = __builtin_FILE();
    int sourceLineNumber = __builtin_LINE();
};

/// How other threads hand work to the main thread.
class IMainThreadActionsQueue {
public:
    virtual ~IMainThreadActionsQueue() = default;
    /// From any thread. The action runs in the next tick, never inside this call.
    virtual void Enqueue(std::function<void()> action, CallSite site = {}) = 0;
};

/// Runs the queued actions once a tick, in order. One that throws is logged and the others still run.
class MainThreadActionsQueue final : public IMainThreadActionsQueue {
public:
    explicit MainThreadActionsQueue(ITimeProvider& mainThreadUpdate);

    void Enqueue(std::function<void()> action, CallSite site = {}) override;

    /// Drops what is queued; nothing enqueued later runs.
    void Dispose();

private:
    struct ScheduledAction {
        std::function<void()> action;
        CallSite site;
    };

    void OnMainThreadUpdate(float deltaTime);
    static void ExecuteAction(const ScheduledAction& scheduled);

    std::mutex _mutex;
    std::vector<ScheduledAction> _actionsQueue;
    std::vector<ScheduledAction> _actionsToPerform;
    bool _disposed = false;
    TickSubscription _tick{{this, &MainThreadActionsQueue::OnMainThreadUpdate}};
};

} // namespace Qel::Lumo::Shared
