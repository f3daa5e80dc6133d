/*
 * Shows the seconds waited, refreshed each frame by a registered routine, and passes back button
 * clicks on through OnBackButtonPressed.
 */
#include "client/screens/waiting_players_screen.h"

#include "base/clock.h"

namespace Qel::Lumo::Client {

void GuiControllerWaitingPlayersScreen::CustomInit() {
    _backButtonState = &ViewModel().Bool("hasBackButton");
    Subscriptions().Redispatch(ViewModel().Clicked("backButton").OnEvent, OnBackButtonPressed);
    Processes().Register(Count(ViewModel().Text("waitText", "1")));
}

Routine GuiControllerWaitingPlayersScreen::Count(ModelComponentText& waitingText) {
    for (const Stopwatch waited = Stopwatch::StartNew();;) {
        // With no time elapsed the added one gives 1, so the count never shows 0.
        waitingText.Text.Set(ToText(SaturatingCast(waited.Elapsed().TotalSeconds()) + 1));
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
