#include "base/task.h"

#include <algorithm>
#include <deque>

#include "base/log_sink.h"

namespace Qel::inline Base {
namespace {

/// Owns a suspended coroutine, and destroys it unless it has been resumed.
class Sleeper {
public:
    explicit Sleeper(std::coroutine_handle<> coroutine) : _coroutine(coroutine) {}
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
    ~Sleeper() {
        if (_coroutine) {
            _coroutine.destroy();
        }
    }

    void Resume() { std::exchange(_coroutine, nullptr).resume(); }

private:
    std::coroutine_handle<> _coroutine;
};

thread_local std::shared_ptr<TaskContext::Inbox> currentInbox;

} // namespace

struct TaskContext::Inbox {
    /// A sleeper that comes too late dies outside the lock, since its end can post others.
    void Post(std::shared_ptr<Sleeper> sleeper, bool resume) {
        const std::scoped_lock lock(mutex);
        if (open) {
            ready.emplace_back(std::move(sleeper), resume);
        }
    }

    std::pair<std::shared_ptr<Sleeper>, bool> Take() {
        const std::scoped_lock lock(mutex);
        if (ready.empty()) {
            return {};
        }
        auto next = std::move(ready.front());
        ready.pop_front();
        return next;
    }

    void Close() {
        const std::scoped_lock lock(mutex);
        open = false;
    }

    std::mutex mutex;
    std::deque<std::pair<std::shared_ptr<Sleeper>, bool>> ready;
    bool open = true;
};

TaskContext::TaskContext() : _inbox(std::make_shared<Inbox>()), _outer(std::exchange(currentInbox, _inbox)) {}

TaskContext::~TaskContext() {
    // Contexts of one thread need not die in order, so one that is not the current one stays in the chain, closed.
    if (currentInbox == _inbox) {
        currentInbox = _outer && _outer->open ? _outer : nullptr;
    }
    _inbox->Close();
    while (_inbox->Take().first) {
    }
}

void TaskContext::RunPending() {
    const auto previous = std::exchange(currentInbox, _inbox);
    for (auto next = _inbox->Take(); next.first; next = _inbox->Take()) {
        if (next.second) {
            next.first->Resume();
        }
    }
    currentInbox = previous;
}

bool TaskCore::IsCompleted() const {
    const std::scoped_lock lock(_mutex);
    return _completed;
}

std::exception_ptr TaskCore::Error() const {
    const std::scoped_lock lock(_mutex);
    return _error;
}

bool TaskCore::WaitFor(std::optional<TimeSpan> realTime) const {
    constexpr auto LongestWait = TimeSpan::FromDays(365);
    const auto completed = [this] { return _completed; };
    std::unique_lock lock(_mutex);
    if (realTime) {
        return _completion.wait_for(lock, std::min(*realTime, LongestWait).ToChrono(), completed);
    }
    _completion.wait(lock, completed);
    return true;
}

bool TaskCore::TryComplete(std::exception_ptr error, const std::function<void()>& storeValue) {
    return Finish(std::move(error), storeValue, false);
}

void TaskCore::Abandon() {
    if (!IsCompleted()) {
        Finish(std::make_exception_ptr(OperationCanceledException("A task was abandoned.")), {}, true);
    }
}

bool TaskCore::Finish(std::exception_ptr error, const std::function<void()>& storeValue, bool abandoned) {
    std::vector<Continuation> continuations;
    {
        const std::scoped_lock lock(_mutex);
        if (_completed) {
            return false;
        }
        if (storeValue) {
            storeValue();
        }
        _error = std::move(error);
        _completed = true;
        continuations.swap(_continuations);
    }
    _completion.notify_all();
    for (const auto& continuation : continuations) {
        try {
            continuation(abandoned);
        } catch (...) {
            LogSink::WriteException("Unexpected error in a task's callback");
        }
    }
    return true;
}

void TaskCore::OnCompleted(std::function<void()> callback) {
    std::unique_lock lock(_mutex);
    if (_completed) {
        lock.unlock();
        callback();
    } else {
        _continuations.emplace_back([callback = std::move(callback)](bool) { callback(); });
    }
}

bool TaskCore::Suspend(std::coroutine_handle<> coroutine) {
    const std::scoped_lock lock(_mutex);
    if (_completed) {
        return false;
    }
    _continuations.emplace_back(
        [sleeper = std::make_shared<Sleeper>(coroutine), inbox = currentInbox](bool abandoned) mutable {
            if (inbox) {
                inbox->Post(std::move(sleeper), !abandoned);
            } else if (!abandoned) {
                sleeper->Resume();
            }
        });
    return true;
}

} // namespace Qel::inline Base

#if __has_feature(thread_sanitizer)
/// Tasks share exceptions between threads. Their reference count lies inside the standard library, where the thread
/// sanitizer cannot see it, so it would take the last release for a race with the readers before it.
extern "C" const char* __tsan_default_suppressions() {
    return "race:exception_ptr::_M_release\n";
}
#endif
