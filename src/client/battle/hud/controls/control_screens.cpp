/*
 * Binds the leave button's screen and the connection corner to named values in their view models;
 * CustomInit fills the pointers through which the setters write, so it must run first.
 */
#include "client/battle/hud/controls/control_screens.h"

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

void GuiControllerBattleCommonControlScreen::CustomInit() {
    Subscriptions().Redispatch(CreateDefaultInnerController().Registry<GuiComponentButton>("leaveButton").OnClick,
                               OnClickLeave);
    _isSpectatorMode = &ViewModel().Bool("isSpectatorMode");
    _isCursorFree = &ViewModel().Bool("isCursorFree");
}

void GuiControllerGameScreenMenu::CustomInit() {
    _connectionQuality = &ViewModel().Int("connectionQuality");
    _hasConnection = &ViewModel().Bool("hasConnection");
    _ping = &ViewModel().Text("ping");
    _isSpectatorMode = &ViewModel().Bool("isSpectatorMode");
}

void GuiControllerGameScreenMenu::ChangeConnection(bool hasConnection) {
    _hasConnection->Value.Set(hasConnection);
    if (!hasConnection) {
        // Forgets the last ping, so that the next one is written even if it equals the old: 40 ms,
        // a loss, then 40 ms again sets the text twice.
        _lastPingValue = -1;
    }
}

void GuiControllerGameScreenMenu::SetPing(int newPingValue) {
    // The text is formatted and set on a change of value, not on each call.
    if (std::exchange(_lastPingValue, newPingValue) != newPingValue) {
        _ping->Text.Set(Format("{0} ms", newPingValue));
    }
}

} // namespace Qel::Lumo::Client
