#pragma once

#include "client/battle/hud/bars/hp_bar_controllers.h"
#include "client/gui/core/gui_controller.h"
#include "client/scene/hud_system.h"

namespace Qel::Lumo::Client {

class IGuiManager;

/// The bars of the player's own robot, or of the spectated one with its owner's name.
class GuiControllerHpBarsScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    struct Params final : GUIControllerInitialParams {
        explicit Params(IResourceContextManager& resources) : Resources(resources) {}
        IResourceContextManager& Resources;
    };

    HpBars& Bars() { return *_bars; }
    void ChangeActiveNickName(bool isActive) { _isActiveNickName->Value.Set(isActive); }
    void ChangeNickName(const std::string& nickName) { _nickName->Text.Set(nickName); }
    /// A hidden screen keeps its bars, empty, for the next robot.
    void SetShown(bool isShown) { _isShown->Value.Set(isShown); }

private:
    void CustomInit() override;

    std::optional<HpBars> _bars;
    ModelComponentText* _nickName = nullptr;
    ModelComponentBool* _isActiveNickName = nullptr;
    ModelComponentBool* _isShown = nullptr;
};

/// Keeps that screen true while the player controls a robot or spectates, and hidden in between.
class HpBarsHudSystem final : public HudSystem {
public:
    HpBarsHudSystem(Contexts& contexts, RukActorId playerId, IGuiManager& guiManager,
                    IResourceContextManager& resources)
        : _contexts(contexts), _playerId(playerId), _guiManager(guiManager), _resources(resources) {}

private:
    void Update() override;
    void Close() override;
    void Hide();
    void ShowWatchedRobot();

    Contexts& _contexts;
    RukActorId _playerId;
    IGuiManager& _guiManager;
    IResourceContextManager& _resources;
    std::shared_ptr<GuiControllerHpBarsScreen> _screen;
    bool _isShown = false;
};

} // namespace Qel::Lumo::Client
