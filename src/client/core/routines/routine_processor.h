#pragma once

#include <cstdint>
#include <memory>

#include "base/enum_names.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/time_provider.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// `Stopped` is the end from outside or by an error; `Completed` is the routine's own.
enum class RoutineState : std::int32_t { NotStarted, InProgress, Paused, Stopped, Completed };
QEL_ENUM_NAMES(RoutineState, NotStarted, InProgress, Paused, Stopped, Completed);

/// A routine that has ended was paused or resumed.
QEL_EXCEPTION_KIND(RoutineWrongStateException, Exception);

/// A started routine that can be held, together with the time of its wait.
class IRoutineProcessorPausable : public IRoutineProcessor {
public:
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

/// Owns one routine and its state. Always held by `shared_ptr`.
class EnumeratorRoutineProcessor final : public IRoutineProcessorPausable,
                                         public std::enable_shared_from_this<EnumeratorRoutineProcessor> {
public:
    EnumeratorRoutineProcessor(Routine routine, ITimeProvider* timeProvider);

    RoutineState State() const { return _state; }
    bool IsCompleted() const override { return _state == RoutineState::Stopped || _state == RoutineState::Completed; }
    Signal<IRoutineProcessor&>& OnComplete() override { return _onComplete; }
    Signal<RoutineState>& OnStateChange() { return _onStateChange; }

    void Update() override;
    /// The same, for a caller whose own handle keeps the processor alive throughout the step.
    void UpdateHeld();
    void Stop() override { SetState(RoutineState::Stopped); }
    void Pause() override { SetRunningState(RoutineState::Paused); }
    void Resume() override { SetRunningState(RoutineState::InProgress); }

    /// Frees the routine's frame, however long handles are kept. It tells nobody, and must not run during a step.
    void Release();

private:
    void SetState(RoutineState state);
    void SetRunningState(RoutineState state);

    Routine _routine;
    Handle<ITimeProvider> _timeProvider;
    RoutineState _state = RoutineState::NotStarted;
    Signal<RoutineState> _onStateChange;
    Signal<IRoutineProcessor&> _onComplete;
};

/// Stops a routine without running its completion handlers, for an owner that is being destroyed.
void StopSilently(const RoutineHandle& processor);

} // namespace Qel::Lumo::Client
