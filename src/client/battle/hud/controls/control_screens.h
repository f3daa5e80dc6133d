#pragma once

#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// The button that leaves the battle.
class GuiControllerBattleCommonControlScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetSpectatorMode(bool isSpectatorMode) { _isSpectatorMode->Value.Set(isSpectatorMode); }
    /// Whether the mouse works the GUI, not the robot.
    void SetCursorFree(bool isCursorFree) { _isCursorFree->Value.Set(isCursorFree); }

    GameEvent<> OnClickLeave;

private:
    void CustomInit() override;

    ModelComponentBool* _isSpectatorMode = nullptr;
    ModelComponentBool* _isCursorFree = nullptr;
};

/// The corner that shows how well the connection works.
class GuiControllerGameScreenMenu final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// From 1 to 3 bars.
    void SetConnectionQuality(int quality) { _connectionQuality->Value.Set(quality); }
    void ChangeConnection(bool hasConnection);
    /// Milliseconds.
    void SetPing(int newPingValue);
    void SetSpectatorMode(bool isSpectatorMode) { _isSpectatorMode->Value.Set(isSpectatorMode); }

private:
    void CustomInit() override;

    ModelComponentInt* _connectionQuality = nullptr;
    ModelComponentBool* _hasConnection = nullptr;
    ModelComponentText* _ping = nullptr;
    ModelComponentBool* _isSpectatorMode = nullptr;
    int _lastPingValue = -1; ///< None yet: the first ping is written, also one of 0 ms.
};

} // namespace Qel::Lumo::Client
