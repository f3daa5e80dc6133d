/*
 * Tracks the routines and state machines of one owner so that they can be stopped together.
 * Ordinary routines start on the shared scheduler and animations on a private one, but the handles
 * of both land in the same list. UnInit stops everything the normal way and leaves the aggregator
 * usable, while the destructor ends whatever is left without callbacks. The factory hands every
 * aggregator the same scheduler and error handler.
 */
#include "client/core/routines/process_aggregator.h"

#include "client/core/mini_fsm/fsm.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Client {

ProcessAggregator::ProcessAggregator(IErrorHandler& errorHandler, IRoutineManager& routineManager)
    : _errorHandler(errorHandler), _routineManager(routineManager) {}

ProcessAggregator::~ProcessAggregator() {
    for (const RoutineHandle& processor : _processors) {
        StopSilently(processor);
    }
    for (const auto& fsm : _fsmList) {
        fsm->Abandon();
    }
}

float ProcessAggregator::DeltaTime() const {
    return Ensure::NotNull(_routineManager.TimeProvider(), "TimeProvider")->DeltaTime();
}

RoutineHandle ProcessAggregator::RegisterIEnumerateProcessor(Routine routine) {
    return Keep(_routineManager.StartRoutine(std::move(routine)));
}

RoutineHandle ProcessAggregator::RegisterAnimationProcess(Routine routine) {
    return Keep(Animations().StartRoutine(std::move(routine)));
}

bool ProcessAggregator::UnregisterIEnumerateProcessor(RoutineHandle processor) {
    // Removed before the stop, so that a completion handler finds it gone already. The result is
    // true for a routine that was both registered here and still running; one that was not
    // registered is stopped all the same, but gives false.
    const bool wasRegistered = std::erase(_processors, processor) > 0;
    if (!processor || processor->IsCompleted()) {
        return false;
    }
    processor->Stop();
    return wasRegistered;
}

std::shared_ptr<MiniFsm::Fsm> ProcessAggregator::GetFsm(IErrorHandler* errorHandler) {
    // The list shares ownership with the caller, so a machine lives on here until it is
    // unregistered or the aggregator lets go of it.
    return _fsmList.emplace_back(
        std::make_shared<MiniFsm::Fsm>(_routineManager, errorHandler ? *errorHandler : _errorHandler));
}

void ProcessAggregator::UnregisterFsm(std::shared_ptr<MiniFsm::Fsm> fsm) {
    // The by-value parameter keeps the machine alive through its Stop after the list has dropped
    // it.
    std::erase(_fsmList, fsm);
    Ensure::NotNull(fsm, "fsm")->Stop();
}

void ProcessAggregator::UnInit() {
    // Taken first: completion handlers and exit actions may register anew, or destroy this aggregator.
    const auto processors = std::exchange(_processors, {});
    const auto machines = std::exchange(_fsmList, {});
    for (const RoutineHandle& processor : processors) {
        // Checked at each turn, because stopping an earlier routine may have completed this one.
        if (!processor->IsCompleted()) {
            processor->Stop();
        }
    }
    for (const auto& fsm : machines) {
        fsm->Stop();
    }
}

void ProcessAggregator::FinishAnimationRoutinesImmediate() {
    // Animations started before the next tick are hurried too.
    Animations().FinishCurrentRoutinesImmediate();
}

AnimationsRoutineManager& ProcessAggregator::Animations() {
    if (!_animationsRoutineManager) {
        _animationsRoutineManager = std::make_unique<AnimationsRoutineManager>(_routineManager.TimeProvider());
    }
    return *_animationsRoutineManager;
}

RoutineHandle ProcessAggregator::Keep(RoutineHandle processor) {
    // Finished routines are cleared out when a new one is registered, which keeps the list from
    // growing over a long life. Between registrations it may hold completed handles, hence the
    // checks before each Stop.
    std::erase_if(_processors, [](const RoutineHandle& kept) { return kept->IsCompleted(); });
    return _processors.emplace_back(std::move(processor));
}

ProcessAggregatorsFactory::ProcessAggregatorsFactory(IErrorHandler& errorHandler, IRoutineManager& routineManager)
    : _errorHandler(errorHandler), _routineManager(routineManager) {}

std::unique_ptr<IProcessAggregator> ProcessAggregatorsFactory::Create() {
    return std::make_unique<ProcessAggregator>(_errorHandler, _routineManager);
}

} // namespace Qel::Lumo::Client
