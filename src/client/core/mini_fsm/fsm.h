#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "client/core/mini_fsm/states.h"
#include "client/core/routines/routine_manager.h"

namespace Qel::Lumo::Client::MiniFsm {

/// A small state machine for a flow inside one owner. A switch runs at once, inside the call that asks for it.
/// Always held by `shared_ptr`: its routines keep it alive until the tick after it stops, so its states may drop it.
class Fsm : public std::enable_shared_from_this<Fsm> {
public:
    Fsm(IRoutineManager& routineManager, IErrorHandler& errorHandler);

    /// Empty while no state runs.
    const std::string& CurrentStateName() const { return _currentStateName; }

    void RegisterState(const StateId& stateId, std::unique_ptr<FsmBaseState> state);
    void RegisterState(const StateId& stateId, ShortExecuteState execute, Action<> enterHandler = {},
                       Action<> exitHandler = {});

    /// Of several conditions that match in one frame, the first registered wins.
    void RegisterTransition(std::unique_ptr<ICondition> condition);
    void RegisterTransition(StateId fromState, StateId toState, Condition conditionHandler);

    template <class TArgs>
    void RegisterTransition(StateId fromState, StateId toState, GameEvent<TArgs>& event) {
        RegisterTransition(std::make_unique<EventCondition>(std::move(fromState), std::move(toState), event));
    }

    void Launch(const StateId& state);
    void LaunchState(const StateId& state);
    /// Does nothing when that state is the running one.
    void TryLaunchState(const StateId& state);
    /// Exits the running state. The machine can be launched again.
    void Stop();
    /// Stops without exiting the state, for an owner that is being destroyed.
    void Abandon();

private:
    struct StateEntry {
        std::unique_ptr<FsmBaseState> state;
        std::vector<FsmTransitionSettings> leaveActions;
    };

    static Routine Process(std::shared_ptr<Fsm> self);
    static Routine RunState(std::shared_ptr<Fsm> self, FsmBaseState* state);
    RoutineHandle Start(Routine routine);
    void CheckConditions();
    void EnterState(const std::string& name);
    void StopCurrentState();
    void InvokeTransitionsActions(const std::string& previous, const std::string& next) const;

    IRoutineManager& _routineManager;
    IErrorHandler& _errorHandler;
    OrderedMap<std::string, StateEntry> _states;
    std::map<std::string, std::vector<std::unique_ptr<ICondition>>> _conditions;
    std::vector<Subscription> _conditionHooks;
    FsmBaseState* _currentState = nullptr;
    std::string _currentStateName;
    RoutineHandle _currentStateProcess;
    RoutineHandle _fsmProcess;
};

} // namespace Qel::Lumo::Client::MiniFsm
