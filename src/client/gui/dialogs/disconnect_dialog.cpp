/*
 * Reports clicks on the dialog's button and can hold that button back while a countdown routine
 * shows the seconds left.
 */
#include "client/gui/dialogs/disconnect_dialog.h"

namespace Qel::Lumo::Client {

void GuiControllerDisconnectDialog::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("button").OnEvent, OnClick);
    _canClick = &ViewModel().Bool("canClick");
    _timer = &ViewModel().Text("timer");
    _activeActionButton = &ViewModel().Bool("activeActionButton", true);
    _soundService->SendUISoundEvent(UISoundEventTypes::Popup);
}

void GuiControllerDisconnectDialog::ToCantClickState(int secondsTimer) {
    // An earlier countdown would otherwise go on writing the timer and release the button too
    // soon.
    StopTransitionProcess();
    _canClick->Value.Set(false);
    _processor = Processes().Register(CountDown(secondsTimer));
}

Routine GuiControllerDisconnectDialog::CountDown(int seconds) {
    // With 3 it shows 3, 2 and 1, a second each; with zero or less the button is released at once.
    for (int left = seconds; left > 0; --left) {
        _timer->Text.Set(ToText(left));
        co_yield Delays::OneSecond;
    }
    AllowClick();
}

} // namespace Qel::Lumo::Client
