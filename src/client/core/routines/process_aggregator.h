#pragma once

#include <memory>
#include <vector>

#include "client/core/routines/routine_manager.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

/// Runs one owner's routines on the application's scheduler, and its animations on a scheduler of its own, which it
/// makes at its first animation: few owners have any, and an idle scheduler still costs a call every tick.
/// When it dies, they stop without running completion handlers or exit actions, whose owner is half gone.
class ProcessAggregator final : public IProcessAggregator {
public:
    ProcessAggregator(IErrorHandler& errorHandler, IRoutineManager& routineManager);
    ~ProcessAggregator() override;

    float DeltaTime() const override;
    RoutineHandle RegisterIEnumerateProcessor(Routine routine) override;
    RoutineHandle RegisterAnimationProcess(Routine routine) override;
    bool UnregisterIEnumerateProcessor(RoutineHandle processor) override;
    std::shared_ptr<MiniFsm::Fsm> GetFsm(IErrorHandler* errorHandler = nullptr) override;
    void UnregisterFsm(std::shared_ptr<MiniFsm::Fsm> fsm) override;
    void UnInit() override;
    void FinishAnimationRoutinesImmediate() override;

private:
    RoutineHandle Keep(RoutineHandle processor);
    AnimationsRoutineManager& Animations();

    IErrorHandler& _errorHandler;
    IRoutineManager& _routineManager;
    std::unique_ptr<AnimationsRoutineManager> _animationsRoutineManager;
    std::vector<RoutineHandle> _processors;
    std::vector<std::shared_ptr<MiniFsm::Fsm>> _fsmList;
};

/// Makes aggregators over the application's one scheduler and error handler.
class ProcessAggregatorsFactory final : public IProcessAggregatorsFactory {
public:
    ProcessAggregatorsFactory(IErrorHandler& errorHandler, IRoutineManager& routineManager);

    std::unique_ptr<IProcessAggregator> Create() override;

private:
    IErrorHandler& _errorHandler;
    IRoutineManager& _routineManager;
};

} // namespace Qel::Lumo::Client
