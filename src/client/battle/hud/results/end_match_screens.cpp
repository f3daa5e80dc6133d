/*
 * Plays the closing announcement of a battle and then raises `OnClickNext`, with delays read from
 * the view model. The title screen needs `SetResult` before `StartAnimation`, which looks up the
 * flag, animation and sound registered for that result. The tutorial screen plays one fixed
 * sequence whatever the result.
 */
#include "client/battle/hud/results/end_match_screens.h"

namespace Qel::Lumo::Client {

void GuiControllerEndMatchTitleScreen::CustomInit() {
    _redirectDelay = &ViewModel().Float("redirectDelay");
    const auto add = [this](MatchResult result, const char* flag, const char* animation, UISoundEventTypes sound) {
        _outcomes.emplace(
            result, Outcome{&ViewModel().Bool(flag), &ViewModel().Registry<ModelComponentEvent<>>(animation), sound});
    };
    add(MatchResult::Win, "isWin", "win", UISoundEventTypes::Victory);
    add(MatchResult::Defeat, "isLose", "defeat", UISoundEventTypes::Defeat);
    add(MatchResult::Draw, "isDraw", "draw", UISoundEventTypes::Draw);
}

void GuiControllerEndMatchTitleScreen::SetResult(MatchResult result) {
    _matchResult = result;
    for (const auto& [itsResult, outcome] : _outcomes) {
        outcome.isShown->Value.Set(itsResult == result);
    }
}

void GuiControllerEndMatchTitleScreen::StartAnimation() {
    // `_matchResult` starts as `InProgress`, which has no entry, so starting without `SetResult`
    // throws too.
    if (!_outcomes.contains(_matchResult)) {
        throw ArgumentOutOfRangeException("_matchResult");
    }
    const Outcome& outcome = _outcomes.at(_matchResult);
    Processes().Register(Animate(outcome));
    _soundService->SendUISoundEvent(outcome.sound);
}

// Takes the outcome by value, so the routine has its own copy across the wait.
Routine GuiControllerEndMatchTitleScreen::Animate(Outcome outcome) {
    outcome.animation->OnEvent.Dispatch(this);
    co_yield RoutineSystemWaitForSeconds(_redirectDelay->Value.Value());
    OnClickNext.Dispatch(this);
}

void GuiControllerTutorialEndMatchScreen::CustomInit() {
    _loadingBack = &ViewModel().Bool("loadingBack");
    _showBackDelay = &ViewModel().Float("showBackDelay");
    _redirectDelay = &ViewModel().Float("redirectDelay");
    _animation = &ViewModel().Registry<ModelComponentEvent<>>("animation");
    _textScaleAnimation = &ViewModel().Registry<ModelComponentEvent<>>("textScaleAnimation");
}

// The two delays add up: with 2 and 3 seconds, `loadingBack` turns on after 2 and `OnClickNext`
// follows after 5.
Routine GuiControllerTutorialEndMatchScreen::Animate() {
    _animation->OnEvent.Dispatch(this);
    _textScaleAnimation->OnEvent.Dispatch(this);
    _loadingBack->Value.Set(false);
    co_yield RoutineSystemWaitForSeconds(_showBackDelay->Value.Value());
    _loadingBack->Value.Set(true);
    co_yield RoutineSystemWaitForSeconds(_redirectDelay->Value.Value());
    OnClickNext.Dispatch(this);
}

} // namespace Qel::Lumo::Client
