#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "base/date_time.h"

namespace Qel::Lumo::Shared {

/// Yield it to wait one frame.
inline constexpr std::nullptr_t NextFrame = nullptr;

/// Yield it to sleep. The yielding frame's time already counts.
struct RoutineSystemWaitForSeconds {
    constexpr explicit RoutineSystemWaitForSeconds(double seconds) : Seconds(seconds) {}
    explicit RoutineSystemWaitForSeconds(TimeSpan span) : Seconds(span.TotalSeconds()) {}

    double Seconds;
};

namespace Delays {

inline constexpr RoutineSystemWaitForSeconds OneSecond(1.0);

} // namespace Delays

/// Yield it to wait until it says so. It is asked once a frame.
class IYieldInstruction {
public:
    virtual ~IYieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

/// Work that spans frames: a coroutine that does nothing until it is first updated. It may `co_yield` `NextFrame`, a
/// `RoutineSystemWaitForSeconds`, an `IYieldInstruction`, or another routine, which then runs nested from this frame
/// on.
///
/// A routine takes its arguments by value and is never a capturing lambda. The frame of a stopped routine is freed at
/// the scheduler's next tick, when its owner may be gone: the destructors of its locals must not touch the owner.
class [[nodiscard]] Routine {
public:
    class promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept
        : _handle(std::exchange(other._handle, {})), _repeated(std::move(other._repeated)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Runs `step` in every update, from the first, and never ends by itself. It keeps no coroutine frame, and an
    /// update of it reads only the step.
    static Routine Repeating(std::function<void()> step);

    explicit operator bool() const { return _handle || _repeated; }

    /// Lets `deltaTime` pass and, once the wait is over, runs one step. True when the routine has ended. An exception
    /// of the routine, or of one nested in it, ends it and passes to the caller.
    bool Update(float deltaTime);

private:
    using Handle = std::coroutine_handle<promise_type>;

    struct Repeated {
        std::function<void()> step;
        bool failed = false;
    };

    explicit Routine(Handle handle) : _handle(handle) {}

    bool UpdateRepeated();

    Handle _handle;
    std::unique_ptr<Repeated> _repeated;
};

class Routine::promise_type {
public:
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { _exception = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) { return {}; }
    std::suspend_always yield_value(RoutineSystemWaitForSeconds wait);
    std::suspend_always yield_value(Routine nested);
    std::suspend_always yield_value(IYieldInstruction& instruction);
    /// A temporary lives until the routine resumes.
    std::suspend_always yield_value(IYieldInstruction&& instruction) { return yield_value(instruction); }

    /// Only the scheduler resumes a routine.
    template <class T>
    void await_transform(T&&) = delete;

private:
    friend class Routine;

    /// True, and the wait is forgotten, once it is over.
    bool UpdateWait(float deltaTime);

    double _secondsLeft = 0;
    IYieldInstruction* _instruction = nullptr;
    Routine _nested;
    std::exception_ptr _exception;
    bool _failed = false;
};

} // namespace Qel::Lumo::Shared
