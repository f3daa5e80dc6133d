#include "meta_engine/commons/work_queue.h"

#include <pthread.h>

#include "base/format.h"
#include "meta_engine/commons/errors.h"
#include "meta_engine/commons/time.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::size_t MaxThreadNameLength = 15;
constexpr const char* ShutDownMessage = "The work queue was shut down.";

std::exception_ptr Refusal(std::string message) {
    return std::make_exception_ptr(InfrastructureException(std::move(message)));
}

} // namespace

void NameCurrentThread(std::string_view name) {
    pthread_setname_np(pthread_self(), std::string(name.substr(0, MaxThreadNameLength)).c_str());
}

FixedSizeWorkQueue::FixedSizeWorkQueue(std::string_view name, int threadsCount, int maxActionsInQueue,
                                       TimeSpan maxTimeInQueue)
    : _maxActionsInQueue(maxActionsInQueue), _maxTimeInQueue(maxTimeInQueue) {
    for (int number = 0; number < threadsCount; ++number) {
        _threads.emplace_back([this, threadName = Format("{0}_{1:0000}", name, number)] {
            NameCurrentThread(threadName);
            RunWorker();
        });
    }
}

FixedSizeWorkQueue::~FixedSizeWorkQueue() {
    Shutdown();
}

void FixedSizeWorkQueue::Shutdown() {
    std::deque<Entry> abandoned;
    {
        const std::scoped_lock lock(_syncRoot);
        _shutdown = true;
        abandoned.swap(_queue);
    }
    _wakeUp.notify_all();
    for (Entry& entry : abandoned) {
        entry.work.fail(Refusal(ShutDownMessage));
    }
    _threads.clear();
}

void FixedSizeWorkQueue::Submit(Work work) {
    std::unique_lock lock(_syncRoot);
    if (_shutdown || std::ssize(_queue) >= _maxActionsInQueue) {
        const char* reason = _shutdown ? ShutDownMessage : "Max limit of actions in queue was reached.";
        lock.unlock();
        work.fail(Refusal(reason));
        return;
    }
    _queue.push_back({std::move(work), Stopwatch::StartNew()});
    _wakeUp.notify_one();
}

void FixedSizeWorkQueue::RunWorker() {
    while (true) {
        std::unique_lock lock(_syncRoot);
        _wakeUp.wait(lock, [this] { return _shutdown || !_queue.empty(); });
        if (_shutdown) {
            return;
        }
        Entry entry = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        Run(entry);
    }
}

void FixedSizeWorkQueue::Run(Entry& entry) const {
    if (const TimeSpan waited = entry.timeInQueue.Elapsed(); waited >= _maxTimeInQueue) {
        entry.work.fail(
            Refusal(Format("The action waited too long and was canceled (time_in_queue={0})", PrettyElapsed(waited))));
        return;
    }
    std::exception_ptr error;
    try {
        entry.work.run();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    // Outside the handler, because awaiting coroutines may resume inside this call.
    entry.work.fail(std::move(error));
}

} // namespace Qel::Meta::Engine
