#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/clock.h"
#include "base/task.h"

namespace Qel::Meta::Engine {

/// Names the calling thread for debuggers. The system keeps the first 15 bytes.
void NameCurrentThread(std::string_view name);

/// Runs functions in the background.
class IWorkQueue {
public:
    virtual ~IWorkQueue() = default;

    /// Never runs `action` itself and never throws: a refusal, like the action's own exception, fails the task.
    template <class F, class T = std::invoke_result_t<F&>>
    Task<T> Execute(F action) {
        TaskSource<T> source;
        auto run = [source, action = std::move(action)]() mutable {
            if constexpr (std::is_void_v<T>) {
                action();
                source.TrySetResult();
            } else {
                source.TrySetResult(action());
            }
        };
        Submit({std::move(run), [source](std::exception_ptr error) { source.TrySetException(std::move(error)); }});
        return source.GetTask();
    }

protected:
    struct Work {
        std::function<void()> run;
        std::function<void(std::exception_ptr)> fail;
    };

    virtual void Submit(Work work) = 0;
};

/// A fixed number of workers on one bounded first-in first-out queue. Work that waited too long is refused.
class FixedSizeWorkQueue final : public IWorkQueue {
public:
    FixedSizeWorkQueue(std::string_view name, int threadsCount, int maxActionsInQueue, TimeSpan maxTimeInQueue);
    ~FixedSizeWorkQueue() override;

    /// Waits for the running work. Work still queued, and any submitted later, fails.
    void Shutdown();

private:
    struct Entry {
        Work work;
        Stopwatch timeInQueue;
    };

    void Submit(Work work) override;
    void RunWorker();
    void Run(Entry& entry) const;

    std::ptrdiff_t _maxActionsInQueue;
    TimeSpan _maxTimeInQueue;
    std::mutex _syncRoot;
    std::condition_variable _wakeUp;
    std::deque<Entry> _queue;
    bool _shutdown = false;
    std::vector<std::jthread> _threads;
};

} // namespace Qel::Meta::Engine
