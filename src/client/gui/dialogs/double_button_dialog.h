#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// A question with two answers and a cross. Its texts are in its template, and its opener closes it.
class GuiControllerCommonDoubleButtonDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnClickButton1;
    GameEvent<> OnClickButton2;
    GameEvent<> OnClickCancel;

private:
    void CustomInit() override;
};

} // namespace Qel::Lumo::Client
