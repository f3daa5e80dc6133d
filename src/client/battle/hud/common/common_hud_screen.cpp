/*
 * Builds the parts of the screen from its view model and the initial params, then runs the two
 * counters. Count stores a new number at once, and either shows it or leaves that to Animate, a
 * routine that waits first.
 */
#include "client/battle/hud/common/common_hud_screen.h"

#include "platform/graphics/camera.h"

namespace Qel::Lumo::Client {

void GuiControllerCommonHudScreen::CustomInit() {
    const auto& params = *GetInitialParams<GuiControllerCommonHudScreenInitParams>();
    ModelsComponentContainer& model = ViewModel();

    auto& components = CreateDefaultInnerController();
    _selfHitVisualizer = &components.Registry<GuiControllerSelfHitVisualizer>("roundHitDirection");
    _selfHitVisualizer->SetCamera(params.Camera);
    _rectHitVisualizer = &components.RegistryComponent("rectHitDirection",
                                                       std::make_shared<GuiControllerRectScreenHitVisualizer>(model));
    _rectHitVisualizer->SetCamera(params.Camera);
    // The aim frame shares this screen's view model, so its transform and animator are registered
    // there.
    _aimFrame = CreateInnerController<GuiControllerAimFrame>(SharedViewModel());

    _playersInfo.emplace(model.Container("playerStatsComponent"), VisibilityMarkerTypes::Character, params.Resources,
                         Localization());
    _healingStationInfo.emplace(model.Container("healingStationStatsComponent"), VisibilityMarkerTypes::HealingStation,
                                params.Resources, Localization());
    _targetInfo.emplace(*model.SubContainer("onScreenTargetInfoWidget").ComponentContainer.Value(), params.Resources,
                        Localization());

    _kills.emplace(Counter{{model, "killsCount", 0},
                           model.Registry<ModelComponentEvent<>>("killAnimation"),
                           UISoundEventTypes::PlayerKill});
    // Left without a sound, so Animate plays none for deaths.
    _deaths.emplace(Counter{{model, "deadCount", 0}, model.Registry<ModelComponentEvent<>>("deathAnimation")});
    _statIncreaseDelay = &model.Float("statIncreaseDelay");
    _isSpectatorMode = &model.Bool("isSpectatorMode");
    _isShown = &model.Bool("isShown", true);
}

void GuiControllerCommonHudScreen::ResetCounters() {
    for (Counter* counter : {&*_kills, &*_deaths}) {
        // A running animation is not stopped; when its wait ends it shows the count as it then is.
        counter->count = 0;
        counter->text.Show(0);
    }
}

void GuiControllerCommonHudScreen::Count(Counter& counter, int count, bool withAnimation) {
    if (std::exchange(counter.count, count) == count) {
        return;
    }
    if (!withAnimation) {
        counter.text.Show(count);
    } else if (!std::exchange(counter.isAnimating, true)) {
        // One routine serves all changes during its wait: 1, then 2 before it ends, plays one
        // animation and shows 2. It holds a pointer to the counter, which must stay in place until
        // then.
        Processes().Register(Animate(&counter));
    }
}

Routine GuiControllerCommonHudScreen::Animate(Counter* counter) {
    counter->animation.OnEvent.Dispatch(this);
    co_yield RoutineSystemWaitForSeconds(_statIncreaseDelay->Value.Value());
    if (counter->sound) {
        _soundService->SendUISoundEvent(*counter->sound);
    }
    // Nothing yields between reading the count and clearing the flag, so a later change starts an
    // animation of its own.
    counter->text.Show(counter->count);
    counter->isAnimating = false;
}

} // namespace Qel::Lumo::Client
