#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "shared/bots/tutorial_hud.h"

namespace Qel::Lumo::Client {

/// An overlay for each element of the HUD, under the element's name, that explains it.
class GuiControllerTutorialHudGuides final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void ShowGuides(HudElement element) { Flag(element).Set(true); }
    void HideGuides(HudElement element) { Flag(element).Set(false); }

private:
    void CustomInit() override;
    NotifierProperty<bool>& Flag(HudElement element) const {
        return ViewModel().Get<ModelComponentBool>(ToText(element)).Value;
    }
};

/// The tutorial's open tasks. A completed one is ticked off, and goes after a while.
class GuiControllerTutorialTasksScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                               public ITutorialTaskController {
public:
    void AddTask(const std::string& key) override;
    void CompleteTask(const std::string& key) override { Processes().Register(AnimateCompletion(key)); }
    void Dispose() override { Close(); }

private:
    void CustomInit() override { _tasks = &ViewModel().Container("container"); }
    Routine AnimateCompletion(std::string key);
    Routine FadeIn(NotifierProperty<float>& alpha, float seconds);

    ModelComponentDictionaryComponentsContainer* _tasks = nullptr;
};

} // namespace Qel::Lumo::Client
