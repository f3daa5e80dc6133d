/*
 * Builds leave actions and gives the fixed parts of states and conditions: the exit order, the
 * optional callbacks and the check that fires a match.
 */
#include "client/core/mini_fsm/states.h"

namespace Qel::Lumo::Client::MiniFsm {

FsmTransitionSettings FsmTransitionSettings::GetInThisState(StateId state, Action<> handler) {
    return {std::move(state.name), FsmTransitionCondition::InThisState, std::move(handler)};
}

FsmTransitionSettings FsmTransitionSettings::GetButThisState(StateId state, Action<> handler) {
    return {std::move(state.name), FsmTransitionCondition::ButThisState, std::move(handler)};
}

// Subscriptions go first, so events raised by CustomExit no longer reach this state's handlers.
void FsmBaseState::Exit() {
    UnsubscribeEvent();
    CustomExit();
}

FsmSimpleState::FsmSimpleState(Action<> enterHandler, ShortExecuteState executeProcess, Action<> exitHandler)
    : _enterHandler(std::move(enterHandler)), _executeProcess(std::move(executeProcess)),
      _exitHandler(std::move(exitHandler)) {}

Routine FsmSimpleState::CustomExecute() {
    // Without a callback the routine is empty.
    return _executeProcess ? _executeProcess(*this) : Routine();
}

void FsmSimpleState::CustomEnter() {
    if (_enterHandler) {
        _enterHandler();
    }
}

void FsmSimpleState::CustomExit() {
    if (_exitHandler) {
        _exitHandler();
    }
}

// An EventCondition does not fire from here, as its IsMatch is always false; its event fires it.
void ICondition::Check() {
    if (IsMatch()) {
        FireIsMatched();
    }
}

} // namespace Qel::Lumo::Client::MiniFsm
