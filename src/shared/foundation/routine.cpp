/*
 * Drives work that spans frames, either a coroutine or a plain repeated step. Each Update of a
 * coroutine first lets its current wait pass, then resumes it to the next co_yield, whose
 * yield_value stores the new wait in the promise. A nested routine is such a wait, so updating the
 * outer one updates the inner.
 */
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Shared {

// An empty function yields an empty routine, which reports its end at the first Update.
Routine Routine::Repeating(std::function<void()> step) {
    Routine routine;
    if (step) {
        routine._repeated = std::make_unique<Repeated>(std::move(step));
    }
    return routine;
}

// The old coroutine frame moves into `taken` and is destroyed with it on return. Assigning a
// routine to itself swaps its contents back.
Routine& Routine::operator=(Routine&& other) noexcept {
    Routine taken(std::move(other));
    std::swap(_handle, taken._handle);
    std::swap(_repeated, taken._repeated);
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

bool Routine::Update(float deltaTime) {
    if (_repeated) {
        return UpdateRepeated();
    }
    if (!_handle || _handle.done() || _handle.promise()._failed) {
        return true;
    }
    promise_type& promise = _handle.promise();
    try {
        if (!promise.UpdateWait(deltaTime)) {
            return false;
        }
        _handle.resume();
        if (promise._exception) {
            std::rethrow_exception(promise._exception);
        }
        if (_handle.done()) {
            return true;
        }
        // The new wait starts in this frame; even if it is over at once, the next step belongs to the next update.
        promise.UpdateWait(deltaTime);
        return false;
    } catch (...) {
        // An exception of a nested routine arrives here without the outer coroutine being resumed,
        // so the outer body can't catch it. Since that coroutine isn't done, the flag is what
        // makes later updates report the end.
        promise._failed = true;
        throw;
    }
}

bool Routine::UpdateRepeated() {
    if (_repeated->failed) {
        return true;
    }
    try {
        _repeated->step();
    } catch (...) {
        _repeated->failed = true;
        throw;
    }
    return false;
}

std::suspend_always Routine::promise_type::yield_value(RoutineSystemWaitForSeconds wait) {
    _secondsLeft = wait.Seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine nested) {
    _nested = std::move(nested);
    return {};
}

// Only the address is kept, so the instruction must outlive the wait.
std::suspend_always Routine::promise_type::yield_value(IYieldInstruction& instruction) {
    _instruction = &instruction;
    return {};
}

bool Routine::promise_type::UpdateWait(float deltaTime) {
    // A wait of 1 second yielded in a frame of 0.5 drops to 0.5 at once and to 0 in the next
    // update, which then resumes the routine.
    if (_secondsLeft > 0) {
        _secondsLeft -= deltaTime;
        return _secondsLeft <= 0;
    }
    if (_instruction != nullptr) {
        if (_instruction->KeepWaiting()) {
            return false;
        }
        _instruction = nullptr;
    } else if (_nested) {
        if (!_nested.Update(deltaTime)) {
            return false;
        }
        _nested = {};
    }
    return true;
}

} // namespace Qel::Lumo::Shared
