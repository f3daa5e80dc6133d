/*
 * Passes the clicks on two answer buttons and a cancel control to three separate events. It closes
 * nothing itself, so the opener has to listen to all three.
 */
#include "client/gui/dialogs/double_button_dialog.h"

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

void GuiControllerCommonDoubleButtonDialog::CustomInit() {
    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("button1").OnClick, OnClickButton1);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("button2").OnClick, OnClickButton2);
    Subscriptions().Redispatch(ViewModel().Clicked("buttonCancel").OnEvent, OnClickCancel);
}

} // namespace Qel::Lumo::Client
