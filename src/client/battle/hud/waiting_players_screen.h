#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// Shown while a battle is being found. It counts the seconds.
class GuiControllerWaitingPlayersScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetBackButtonState(bool isEnabled) { _backButtonState->Value.Set(isEnabled); }

    GameEvent<> OnBackButtonPressed;

private:
    void CustomInit() override;
    Routine Count(ModelComponentText& waitingText);

    ModelComponentBool* _backButtonState = nullptr;
};

} // namespace Qel::Lumo::Client
