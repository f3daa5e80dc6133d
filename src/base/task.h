#pragma once

#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"

namespace Qel::inline Base {

/// While it lives, coroutines that await a task on this thread resume on this thread, inside `RunPending`. On a
/// thread without one they resume wherever the task completes. Those still waiting when it dies are destroyed.
class TaskContext {
public:
    struct Inbox;

    TaskContext();
    TaskContext(const TaskContext&) = delete;
    TaskContext& operator=(const TaskContext&) = delete;
    ~TaskContext();

    /// Resumes every coroutine that is ready, also those that become ready meanwhile.
    void RunPending();

private:
    std::shared_ptr<Inbox> _inbox;
    std::shared_ptr<Inbox> _outer;
};

/// The untyped state of a task. It completes once; any thread may use it.
class TaskCore {
public:
    bool IsCompleted() const;
    std::exception_ptr Error() const;
    bool WaitFor(std::optional<TimeSpan> realTime) const;

    /// Completes, calling `storeValue` first. False, with nothing done, if it was complete already.
    bool TryComplete(std::exception_ptr error, const std::function<void()>& storeValue = {});

    /// Cancels because nobody is left to complete it. Awaiting coroutines are destroyed, not resumed, since their
    /// owners are usually going down too.
    void Abandon();

    void OnCompleted(std::function<void()> callback);

    /// Takes over a suspended coroutine. False if the task is complete and the coroutine should just go on.
    bool Suspend(std::coroutine_handle<> coroutine);

private:
    using Continuation = std::function<void(bool abandoned)>;

    bool Finish(std::exception_ptr error, const std::function<void()>& storeValue, bool abandoned);

    mutable std::mutex _mutex;
    mutable std::condition_variable _completion;
    bool _completed = false;
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
};

template <class T>
struct TaskState : TaskCore {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<Value> value;
};

template <class T>
class TaskSource;
template <class T>
struct TaskPromise;

/// A result that comes later. It can be awaited by another task, polled, or blocked on from a worker; copies share
/// the result. A coroutine that returns one starts at once and runs until its first unfinished `co_await`.
template <class T = void>
class Task {
public:
    using promise_type = TaskPromise<T>;

    /// No task at all: `IsValid` is false and every other use throws.
    Task() = default;

    static Task FromResult(typename TaskState<T>::Value value = {}) {
        TaskSource<T> source;
        source.TrySetResult(std::move(value));
        return source.GetTask();
    }

    static Task FromException(std::exception_ptr error) {
        TaskSource<T> source;
        source.TrySetException(std::move(error));
        return source.GetTask();
    }

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !Error(); }
    bool IsCanceled() const { return ExceptionAs<OperationCanceledException>(Error()) != nullptr; }
    bool IsFaulted() const { return Error() && !IsCanceled(); }

    /// Why it failed or was cancelled; null until then.
    std::exception_ptr Error() const { return State().Error(); }

    /// Blocks for at most that much real time, and tells whether the task is complete.
    bool Wait(TimeSpan realTime) const { return State().WaitFor(realTime); }

    /// Blocks until it is complete, then returns its value or throws its error.
    T Result() const {
        State().WaitFor(std::nullopt);
        if (const auto error = Error()) {
            std::rethrow_exception(error);
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            return *_state->value;
        } else if constexpr (!std::is_void_v<T>) {
            return std::move(*_state->value);
        }
    }

    /// Calls back on the thread that completes the task, or at once if it is complete.
    void OnCompleted(std::function<void(const Task&)> callback) const {
        State().OnCompleted([task = *this, callback = std::move(callback)] { callback(task); });
    }

    bool await_ready() const { return IsCompleted(); }
    template <class U>
    bool await_suspend(std::coroutine_handle<TaskPromise<U>> coroutine) const {
        // The coroutine, and this awaiter with it, may be gone on another thread before the call returns.
        const auto state = _state;
        return state->Suspend(coroutine);
    }
    T await_resume() const { return Result(); }

private:
    friend TaskSource<T>;

    explicit Task(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

    TaskState<T>& State() const {
        if (!_state) {
            throw InvalidOperationException("There is no task.");
        }
        return *_state;
    }

    std::shared_ptr<TaskState<T>> _state;
};

/// The producing end of a task. Copies share it; if the last one dies first, the task is cancelled.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_owner->state); }

    bool TrySetResult(typename TaskState<T>::Value value = {}) const {
        const auto state = _owner->state;
        return state->TryComplete(nullptr, [&] { state->value.emplace(std::move(value)); });
    }

    bool TrySetException(std::exception_ptr error) const {
        const auto state = _owner->state;
        return state->TryComplete(std::move(error));
    }

    bool TrySetCanceled() const {
        return TrySetException(std::make_exception_ptr(OperationCanceledException("A task was canceled.")));
    }

private:
    struct Owner {
        ~Owner() { state->Abandon(); }

        std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    };

    std::shared_ptr<Owner> _owner = std::make_shared<Owner>();
};

template <class T>
class TaskPromiseBase {
public:
    Task<T> get_return_object() { return _source.GetTask(); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { _error = std::current_exception(); }

    /// Completes only here, once the coroutine's locals (locks among them) are gone.
    std::suspend_never final_suspend() noexcept {
        if (_error) {
            _source.TrySetException(std::move(_error));
        } else {
            _source.TrySetResult(std::move(*_value));
        }
        return {};
    }

protected:
    std::optional<typename TaskState<T>::Value> _value;

private:
    TaskSource<T> _source;
    std::exception_ptr _error;
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    TaskPromise() = default;
    void return_value(T value) { this->_value.emplace(std::move(value)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    TaskPromise() = default;
    void return_void() { _value.emplace(); }
};

} // namespace Qel::inline Base
