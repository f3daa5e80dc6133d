/*
 * Fills the view models of the tutorial's guide overlays and task list, and runs the timed routine
 * that ticks a task off and removes it.
 */
#include "client/battle/hud/tutorial/tutorial_screens.h"

namespace Qel::Lumo::Client {

void GuiControllerTutorialHudGuides::CustomInit() {
    using enum HudElement;
    for (const HudElement element : {CameraControls, Movement, Weapons, Ability, BeaconsInfo}) {
        // ShowGuides and HideGuides look the flags up by the same names.
        ViewModel().Bool(ToText(element));
    }
}

void GuiControllerTutorialTasksScreen::AddTask(const std::string& key) {
    const auto task = std::make_shared<ModelsComponentContainer>();
    task->Text("task", Localization().GetTranslate(key));
    for (const char* id :
         {"completedBackAlpha", "markAlpha", "backAnimationDuration", "markAnimationDuration", "destroyTime"}) {
        task->Float(id);
    }
    _tasks->Model.Add(key, task);
}

// The key is taken by value because the routine goes on after CompleteTask has returned.
Routine GuiControllerTutorialTasksScreen::AnimateCompletion(std::string key) {
    const SharedModels task = _tasks->Model[key];
    const auto value = [&task](const char* id) -> auto& { return task->Get<ModelComponentFloat>(id).Value; };
    co_yield FadeIn(value("completedBackAlpha"), value("backAnimationDuration").Value());
    co_yield FadeIn(value("markAlpha"), value("markAnimationDuration").Value());
    co_yield RoutineSystemWaitForSeconds(value("destroyTime").Value());
    _tasks->Model.Remove(key);
}

Routine GuiControllerTutorialTasksScreen::FadeIn(NotifierProperty<float>& alpha, float seconds) {
    for (float elapsed = 0; elapsed < seconds; elapsed += Processes().DeltaTime()) {
        // Alpha does not fall: at 0.6 it stays there until elapsed / seconds passes 0.6.
        alpha.Set(std::max(alpha.Value(), elapsed / seconds));
        co_yield NextFrame;
    }
    // Reached at once when seconds is 0, with no division done.
    alpha.Set(1);
}

} // namespace Qel::Lumo::Client
