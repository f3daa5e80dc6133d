#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// What the search for a battle needs of the screen that it shows meanwhile.
class IGuiControllerWaitPlayersScreen {
public:
    virtual ~IGuiControllerWaitPlayersScreen() = default;
    virtual void SetBackButtonState(bool isEnabled) = 0;
    virtual GameEvent<>& BackButtonPressed() = 0;
};

/// Shown while a battle is being found. It counts the seconds.
class GuiControllerWaitingPlayersScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                                public IGuiControllerWaitPlayersScreen {
public:
    void SetBackButtonState(bool isEnabled) override { _backButtonState->Value.Set(isEnabled); }
    GameEvent<>& BackButtonPressed() override { return OnBackButtonPressed; }

    GameEvent<> OnBackButtonPressed;

private:
    void CustomInit() override;
    Routine Count(ModelComponentText& waitingText);

    ModelComponentBool* _backButtonState = nullptr;
};

} // namespace Qel::Lumo::Client
