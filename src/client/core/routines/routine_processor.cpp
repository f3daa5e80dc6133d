/*
 * Carries one routine from step to step and tells listeners how it ends. Pause, resume, stop and
 * the routine's own end go through `SetState`, which raises the state signal and then, for an
 * ended routine, the completion signal. `Release` and the start of a step write the state
 * directly, so they notify nobody.
 */
#include "client/core/routines/routine_processor.h"

#include "base/format.h"

namespace Qel::Lumo::Client {

EnumeratorRoutineProcessor::EnumeratorRoutineProcessor(Routine routine, ITimeProvider* timeProvider)
    : _routine(std::move(routine)), _timeProvider(timeProvider) {
    if (!_routine) {
        throw NullReferenceException("parameter 'enumerator'");
    }
}

void EnumeratorRoutineProcessor::Update() {
    if (_state == RoutineState::Paused || IsCompleted()) {
        return;
    }
    // The step may drop the last handle to this processor.
    const auto self = shared_from_this();
    UpdateHeld();
}

void EnumeratorRoutineProcessor::UpdateHeld() {
    if (_state == RoutineState::Paused || IsCompleted()) {
        return;
    }
    _state = RoutineState::InProgress;
    if (_routine.Update(_timeProvider ? _timeProvider->DeltaTime() : 0)) {
        SetState(RoutineState::Completed);
    }
}

void EnumeratorRoutineProcessor::Release() {
    // A routine that completed keeps that state when its frame is freed.
    if (!IsCompleted()) {
        _state = RoutineState::Stopped;
    }
    _routine = {};
}

void EnumeratorRoutineProcessor::SetState(RoutineState state) {
    if (_state == state) {
        return;
    }
    // A handler may drop the last handle, and both signals live in this object.
    const auto self = shared_from_this();
    _state = state;
    _onStateChange.Raise(state);
    if (IsCompleted()) {
        _onComplete.Raise(*this);
    }
}

void EnumeratorRoutineProcessor::SetRunningState(RoutineState state) {
    if (IsCompleted()) {
        throw RoutineWrongStateException(Format("Can't change routine state from {0} to {1}", _state, state));
    }
    SetState(state);
}

void StopSilently(const RoutineHandle& processor) {
    if (processor) {
        // Cleared first, because stopping raises the completion signal inside the call.
        processor->OnComplete().Clear();
        processor->Stop();
    }
}

} // namespace Qel::Lumo::Client
