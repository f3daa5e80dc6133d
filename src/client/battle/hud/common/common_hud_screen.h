#pragma once

#include "client/battle/hud/bars/info_widgets.h"
#include "client/battle/hud/common/aim_frame.h"
#include "client/battle/hud/common/hit_directions.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

struct GuiControllerCommonHudScreenInitParams final : GUIControllerInitialParams {
    GuiControllerCommonHudScreenInitParams(Platform::Camera& camera, IResourceContextManager& resources)
        : Camera(camera), Resources(resources) {}

    Ref<Platform::Camera> Camera;
    IResourceContextManager& Resources;
};

/// What lies over the battlefield: the markers, the target, the aim frame, the directions of hits, and the watched
/// player's kills and deaths.
class GuiControllerCommonHudScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// With animation the number follows "statIncreaseDelay" seconds later, and is then the latest one.
    void SetKills(int kills, bool withAnimation) { Count(*_kills, kills, withAnimation); }
    void SetDead(int deadCount, bool withAnimation) { Count(*_deaths, deadCount, withAnimation); }
    /// Both numbers back to 0, as on a new screen.
    void ResetCounters();
    void SetSpectatorMode(bool isSpectatorMode) { _isSpectatorMode->Value.Set(isSpectatorMode); }
    /// A hidden screen keeps its markers and panels, and draws nothing.
    void SetShown(bool isShown) { _isShown->Value.Set(isShown); }

    GuiControllerComponentPlayersInfo& PlayersInfoComponent() { return *_playersInfo; }
    GuiControllerComponentPlayersInfo& HealingStationInfoComponent() { return *_healingStationInfo; }
    GuiTargetPlayerInfoWidget& TargetPlayerInfoWidget() { return *_targetInfo; }
    GuiControllerSelfHitVisualizer& ComponentSelfHitVisualizer() const { return *_selfHitVisualizer; }
    GuiControllerRectScreenHitVisualizer& RectScreenHitVisualizer() const { return *_rectHitVisualizer; }
    GuiControllerAimFrame& AimFrame() const { return *_aimFrame; }

private:
    struct Counter {
        NumberText text;
        ModelComponentEvent<>& animation;
        Maybe<UISoundEventTypes> sound = {};
        int count = 0;
        bool isAnimating = false;
    };

    void Inject(DiContainer& container) override { container.Fill(_soundService); }
    void CustomInit() override;
    void Count(Counter& counter, int count, bool withAnimation);
    Routine Animate(Counter* counter);

    ISoundService* _soundService = nullptr;
    std::optional<Counter> _kills;
    std::optional<Counter> _deaths;
    ModelComponentFloat* _statIncreaseDelay = nullptr;
    ModelComponentBool* _isSpectatorMode = nullptr;
    ModelComponentBool* _isShown = nullptr;
    std::optional<GuiControllerComponentPlayersInfo> _playersInfo;
    std::optional<GuiControllerComponentPlayersInfo> _healingStationInfo;
    std::optional<GuiTargetPlayerInfoWidget> _targetInfo;
    GuiControllerSelfHitVisualizer* _selfHitVisualizer = nullptr;
    GuiControllerRectScreenHitVisualizer* _rectHitVisualizer = nullptr;
    std::shared_ptr<GuiControllerAimFrame> _aimFrame;
};

} // namespace Qel::Lumo::Client
