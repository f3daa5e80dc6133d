#pragma once

#include <memory>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/observables/notifier_property.h"
#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "client/scene/hud_system.h"
#include "ecs_world/fwd.h"
#include "platform/scene/ref.h"

namespace Qel::Platform {
class Tween;
class Tweens;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {
class ISoundService;
}

namespace Qel::Lumo::Client {

class IGuiManager;

/// What the contest zone's panel shows: the countdown, both sides' robots in the zone, a slider of the tug of war that
/// travels at a tenth of its width a second, and the result. Each change plays a trigger of the panel's animator.
class ContestZoneHudModel {
public:
    static constexpr float SliderSpeed = 0.1F;
    static constexpr float InitialSliderPos = 0.5F;

    enum class ContestState { Initial, Activating, Contest, Win, Lose, Draw };

    ContestZoneHudModel(ModelsComponentContainer& viewModel, Tweens& tweens);

    void SetTrigger(const std::string& trigger);
    void SetFloat(const std::string& name, float value);
    void Term();

    NotifierProperty<int> FriendlyPlayerCount{-1};
    NotifierProperty<int> EnemyPlayerCount{-1};
    NotifierProperty<float> SliderPos{InitialSliderPos};
    NotifierProperty<float> SliderSign{0};
    NotifierProperty<float> SliderMoveDir{0};
    NotifierProperty<ContestState> State{ContestState::Initial};
    ModelComponentText& SecondsTillStart;

private:
    void OnStateChanged(ContestState state);
    void OnSliderPosChanged(float position);
    void ResetSlider();

    /// The slider as it glides towards `SliderPos`.
    NotifierProperty<float> _smoothSliderPos{InitialSliderPos};
    GuiModelComponentAnimator& _animator;
    ModelComponentText& _leftCounter;
    ModelComponentText& _rightCounter;
    std::shared_ptr<AnimateArgs> _animateArgs = std::make_shared<AnimateArgs>();
    Tweens& _tweens;
    Ref<Tween> _sliderTween;
    SubscribeAggregator _subscriptions;
};

class GuiControllerContestZoneHud final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Whole seconds, rounded up.
    void UpdateActivatingState(float secondsTillStart);
    void UpdateContestState(int friendlyPlayers, int enemyPlayers, float sliderPos, float sliderSign,
                            float sliderMoveDir);
    void UpdateEndingState(int playerTeamScore, int enemyTeamScore);

    ContestZoneHudModel& Model() { return *_model; }

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;

    ISoundService* _sound = nullptr;
    Tweens* _tweens = nullptr;
    std::unique_ptr<ContestZoneHudModel> _model;
};

/// Opens the panel once the battle has a contest zone, and feeds it the zone's state every frame.
class ContestZoneHudSystem final : public HudSystem {
public:
    ContestZoneHudSystem(Contexts& contexts, IGuiManager& guiManager) : _contexts(contexts), _guiManager(guiManager) {}

    const std::shared_ptr<GuiControllerContestZoneHud>& Panel() const { return _panel; }

private:
    void Update() override;
    void Close() override;

    Contexts& _contexts;
    IGuiManager& _guiManager;
    std::shared_ptr<GuiControllerContestZoneHud> _panel;
};

} // namespace Qel::Lumo::Client
