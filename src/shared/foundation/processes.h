#pragma once

#include <memory>
#include <utility>

#include "base/signal.h"
#include "base/task.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class IErrorHandler;

namespace MiniFsm {
class Fsm;
}

} // namespace Qel::Lumo::Client

namespace Qel::Lumo::Shared {

/// A started routine.
class IRoutineProcessor {
public:
    virtual ~IRoutineProcessor() = default;

    /// It ran to its end, failed or was stopped.
    virtual bool IsCompleted() const = 0;
    virtual Signal<IRoutineProcessor&>& OnComplete() = 0;
    virtual void Update() = 0;
    /// Only marks it: a routine that stops itself runs on to its next yield.
    virtual void Stop() = 0;
};

/// Dropping the handle does not stop the routine.
using RoutineHandle = std::shared_ptr<IRoutineProcessor>;

/// Everything that one owner runs over time. All of it stops with `UnInit`, or when the aggregator dies.
class IProcessAggregator {
public:
    virtual ~IProcessAggregator() = default;

    virtual float DeltaTime() const = 0;
    /// The first step runs when the scheduler reaches the routine, never inside this call.
    virtual RoutineHandle RegisterIEnumerateProcessor(Routine routine) = 0;
    /// For a routine that `FinishAnimationRoutinesImmediate` may hurry.
    virtual RoutineHandle RegisterAnimationProcess(Routine routine) = 0;
    /// Stops it, and tells whether it was still running here. The handle may be empty.
    virtual bool UnregisterIEnumerateProcessor(RoutineHandle processor) = 0;
    /// A new machine on every call. Null stands for the aggregator's own error handler.
    virtual std::shared_ptr<Client::MiniFsm::Fsm> GetFsm(Client::IErrorHandler* errorHandler = nullptr) = 0;
    virtual void UnregisterFsm(std::shared_ptr<Client::MiniFsm::Fsm> fsm) = 0;
    /// The aggregator can be used again afterwards.
    virtual void UnInit() = 0;
    /// The next tick runs the animation routines to their ends.
    virtual void FinishAnimationRoutinesImmediate() = 0;

    RoutineHandle Register(Routine process) { return RegisterIEnumerateProcessor(std::move(process)); }
    RoutineHandle RegisterAnimation(Routine process) { return RegisterAnimationProcess(std::move(process)); }
};

/// Makes one aggregator for each owner.
class IProcessAggregatorsFactory {
public:
    virtual ~IProcessAggregatorsFactory() = default;
    virtual std::unique_ptr<IProcessAggregator> Create() = 0;
};

/// Ends once the task is complete, however it ended: the caller reads the result itself.
template <class T>
Routine WaitWithRoutine(Task<T> task) {
    while (!task.IsCompleted()) {
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Shared
