#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

/// Shown when a connection is lost. Its button, which the view holds back until "canClick", tells the opener to go on.
class GuiControllerDisconnectDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void AllowClick() { _canClick->Value.Set(true); }
    /// Holds the button back for a countdown.
    void ToCantClickState(int secondsTimer);
    void StopTransitionProcess() { Processes().UnregisterIEnumerateProcessor(std::exchange(_processor, nullptr)); }
    /// Shows or hides the button.
    void ChangeActiveActionButton(bool isActive) { _activeActionButton->Value.Set(isActive); }

    GameEvent<> OnClick;

private:
    void Inject(DiContainer& container) override { container.Fill(_soundService); }
    void CustomInit() override;
    Routine CountDown(int seconds);

    ISoundService* _soundService = nullptr;
    ModelComponentBool* _canClick = nullptr;
    ModelComponentText* _timer = nullptr;
    ModelComponentBool* _activeActionButton = nullptr;
    RoutineHandle _processor;
};

} // namespace Qel::Lumo::Client
