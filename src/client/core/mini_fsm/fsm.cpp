/*
 * Runs one state at a time with two routines: one polls the current state's conditions each frame,
 * the other runs its execute routine. Conditions, states and outside callers switch through
 * LaunchState, which exits the old state, runs its leave actions and enters the new one before
 * returning. Launch must come first. Callbacks may switch or stop the machine midway, so the steps
 * recheck the current state and the process handles.
 */
#include "client/core/mini_fsm/fsm.h"

#include "base/format.h"
#include "client/core/errors/error_handler.h"

namespace Qel::Lumo::Client::MiniFsm {

Fsm::Fsm(IRoutineManager& routineManager, IErrorHandler& errorHandler)
    : _routineManager(routineManager), _errorHandler(errorHandler) {}

void Fsm::RegisterState(const StateId& stateId, std::unique_ptr<FsmBaseState> state) {
    state->OnChangeState.Add({this, &Fsm::LaunchState});
    // Must be read before the state is moved into the map.
    auto leaveActions = state->GetTransitionActions();
    _states.Add(stateId.name, {std::move(state), std::move(leaveActions)});
}

void Fsm::RegisterState(const StateId& stateId, ShortExecuteState execute, Action<> enterHandler,
                        Action<> exitHandler) {
    RegisterState(
        stateId, std::make_unique<FsmSimpleState>(std::move(enterHandler), std::move(execute), std::move(exitHandler)));
}

void Fsm::RegisterTransition(std::unique_ptr<ICondition> condition) {
    auto& conditions = _conditions[condition->FromState()];
    conditions.push_back(std::move(condition));
}

void Fsm::RegisterTransition(StateId fromState, StateId toState, Condition conditionHandler) {
    RegisterTransition(
        std::make_unique<SimpleCondition>(std::move(conditionHandler), std::move(fromState), std::move(toState)));
}

void Fsm::Launch(const StateId& state) {
    if (_fsmProcess) {
        throw Exception(Format("FSM already started. State: {0}", state.name));
    }
    // Set first, because LaunchState throws while there is no process.
    _fsmProcess = Start(Process(shared_from_this()));
    LaunchState(state);
}

void Fsm::LaunchState(const StateId& state) {
    if (!_fsmProcess) {
        throw Exception("FsmProcess == null. Is you try first start fsm, please use 'Launch' method. State: " +
                        state.name);
    }
    // Keeps the machine alive if a callback drops the owner's last pointer to it.
    const auto self = shared_from_this();
    if (_currentState) {
        // Copied because StopCurrentState clears the name by which the leave actions are looked
        // up.
        const std::string previous = _currentStateName;
        StopCurrentState();
        InvokeTransitionsActions(previous, state.name);
    }
    // An exit or leave action may have stopped the machine, or led it elsewhere.
    if (_fsmProcess && !_currentState) {
        EnterState(state.name);
    }
}

void Fsm::TryLaunchState(const StateId& state) {
    if (state.name != _currentStateName) {
        LaunchState(state);
    }
}

void Fsm::Stop() {
    const auto self = shared_from_this();
    // Emptied before the exit action runs, so a LaunchState call from there throws instead of
    // entering a state.
    if (const auto process = std::exchange(_fsmProcess, {})) {
        process->Stop();
    }
    StopCurrentState();
}

void Fsm::Abandon() {
    StopSilently(std::exchange(_fsmProcess, {}));
    StopSilently(std::exchange(_currentStateProcess, {}));
    _conditionHooks.clear();
    _currentStateName.clear();
    // Exit is skipped, so the state's subscriptions have to be dropped here.
    if (FsmBaseState* state = std::exchange(_currentState, nullptr)) {
        state->Subscriptions().Unsubscribe();
    }
}

Routine Fsm::Process(std::shared_ptr<Fsm> self) {
    while (true) {
        self->CheckConditions();
        co_yield NextFrame;
    }
}

Routine Fsm::RunState([[maybe_unused]] std::shared_ptr<Fsm> self, FsmBaseState* state) {
    co_yield state->Execute();
}

RoutineHandle Fsm::Start(Routine routine) {
    return _routineManager.StartRoutine(std::move(routine),
                                        [&errorHandler = _errorHandler](Sender, std::exception_ptr exception) {
                                            errorHandler.Process(std::move(exception));
                                        });
}

void Fsm::CheckConditions() {
    for (const auto& condition : _conditions[_currentStateName]) {
        // Check tests the match again, so a predicate must give the same answer twice in a row.
        // The pass ends after one match, since firing can change the current state.
        if (condition->IsMatch()) {
            condition->Check();
            return;
        }
    }
}

void Fsm::EnterState(const std::string& name) {
    FsmBaseState* state = _states.at(name).state.get();
    _currentState = state;
    _currentStateName = name;
    // Hooked before Enter, so that an event raised by the enter action can already switch the
    // state.
    for (const auto& condition : _conditions[name]) {
        _conditionHooks.push_back(
            condition->IsMatched.Subscribe([this](ICondition& matched) { LaunchState(matched.ToState()); }));
    }
    state->Enter();
    // The enter action may have switched the state, and even switched back.
    if (_currentState == state && !_currentStateProcess) {
        _currentStateProcess = Start(RunState(shared_from_this(), state));
    }
}

void Fsm::StopCurrentState() {
    // Cleared first, so that a switch asked for by the exit action enters its target directly and
    // does not exit this state twice.
    FsmBaseState* state = std::exchange(_currentState, nullptr);
    if (!state) {
        return;
    }
    if (const auto process = std::exchange(_currentStateProcess, {})) {
        process->Stop();
    }
    _conditionHooks.clear();
    state->Exit();
    // The exit action may have entered another state, whose name must stay.
    if (!_currentState) {
        _currentStateName.clear();
    }
}

void Fsm::InvokeTransitionsActions(const std::string& previous, const std::string& next) const {
    for (const FsmTransitionSettings& action : _states.at(previous).leaveActions) {
        const bool isForNamedState = action.Condition == FsmTransitionCondition::InThisState;
        // With next "B", an InThisState action for "B" runs and a ButThisState one for "B" does
        // not; with next "C" it is the other way round.
        if (action.Handler && (action.StateName == next) == isForNamedState) {
            action.Handler();
        }
    }
}

} // namespace Qel::Lumo::Client::MiniFsm
