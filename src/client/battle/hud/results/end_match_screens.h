#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "shared/rules/game_results.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

/// Announces the end of a battle, for as long as its template says.
class IEndMatchScreenController : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    virtual void SetResult(MatchResult) {}
    virtual void StartAnimation() = 0;

    /// Raised once, when the time is up. Never by a screen that was closed before.
    GameEvent<> OnClickNext;
};

/// Victory, defeat or draw.
class GuiControllerEndMatchTitleScreen final : public IEndMatchScreenController {
public:
    void SetResult(MatchResult result) override;
    /// Throws for a match that is still in progress.
    void StartAnimation() override;

private:
    /// The flag and the animation of one result.
    struct Outcome {
        ModelComponentBool* isShown;
        ModelComponentEvent<>* animation;
        UISoundEventTypes sound;
    };

    void Inject(DiContainer& container) override { container.Fill(_soundService); }
    void CustomInit() override;
    Routine Animate(Outcome outcome);

    ISoundService* _soundService = nullptr;
    ModelComponentFloat* _redirectDelay = nullptr;
    std::map<MatchResult, Outcome> _outcomes;
    MatchResult _matchResult = MatchResult::InProgress;
};

class GuiControllerTutorialEndMatchScreen final : public IEndMatchScreenController {
public:
    void StartAnimation() override { Processes().Register(Animate()); }

private:
    void CustomInit() override;
    Routine Animate();

    ModelComponentBool* _loadingBack = nullptr;
    ModelComponentFloat* _showBackDelay = nullptr;
    ModelComponentFloat* _redirectDelay = nullptr;
    ModelComponentEvent<>* _animation = nullptr;
    ModelComponentEvent<>* _textScaleAnimation = nullptr;
};

} // namespace Qel::Lumo::Client
