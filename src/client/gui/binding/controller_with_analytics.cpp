/*
 * Measures how long a window stays open and remembers the last tracked control that was clicked.
 * Each tracked click overwrites the remembered id; when the window closes, the tracking stops and
 * one event goes out with the window's name, that id and the time.
 */
#include "client/gui/binding/controller_with_analytics.h"

#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/gui_factory.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.UI.GuiSystem.GuiControllerWithAnalytics");

}

void GuiControllerWithAnalytics::BeforeCustomInit() {
    GuiShooterController::BeforeCustomInit();
    // `TrackAnalytics` uses this client without checking it, so an override must call this method.
    ControllersFactory().GetCurrentContainer().Fill(_analyticsClient);
}

void GuiControllerWithAnalytics::CustomUninit() {
    _analyticsSubscribeAggregator.Unsubscribe();
    if (_isAnalyticsAvailable) {
        TrackAnalytics();
    }
}

// After clicks on "play" and then "close", the reported result is "close".
ModelComponentClicked& GuiControllerWithAnalytics::Clicked(const std::string& id) {
    ModelComponentClicked& clicked = ViewModel().Clicked(id);
    TrackClick(clicked.OnEvent, id);
    return clicked;
}

GuiComponentButton& GuiControllerWithAnalytics::Button(GuiControllersComponentContainer& container,
                                                       const std::string& id) {
    auto& button = container.Registry<GuiComponentButton>(id);
    // Listens to `OnClick`, not to the pointer, so clicks that a disabled button refuses are not
    // recorded.
    TrackClick(button.OnClick, id);
    return button;
}

void GuiControllerWithAnalytics::TrackAnalytics() {
    if (_windowName.empty()) {
        Log.Error("User of GuiControllerWithAnalytics ({0}) didn't set window name. Call SetWindowName before "
                  "controller exiting. Analytic won't be sent!",
                  ClassNameOf(*this));
        return;
    }
    _stopwatch.Stop();
    const auto event = _analyticsClient->CreateEvent("window_result");
    event->Set("window", _windowName);
    // Without a tracked click, the event carries no "result".
    if (_lastClickedButton) {
        event->Set("result", *_lastClickedButton);
    }
    event->Set("time_spend", SaturatingCast(_stopwatch.Elapsed().TotalSeconds())).Complete();
    _analyticsClient->Flush();
}

} // namespace Qel::Lumo::Client
