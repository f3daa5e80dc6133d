#pragma once

#include "base/clock.h"
#include "client/gui/binding/button.h"
#include "shared/foundation/analytics_client.h"

namespace Qel::Lumo::Client {

/// Base of a window that reports, when it closes, how long it was open and which tracked control was clicked last.
/// A derived class that overrides the hooks calls these.
class GuiControllerWithAnalytics : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetWindowName(std::string name) { _windowName = std::move(name); }
    void SetAnalyticsAvailable(bool isAvailable) { _isAnalyticsAvailable = isAvailable; }
    void SetLastClickButton(std::string id) { _lastClickedButton = std::move(id); }

protected:
    void BeforeCustomInit() override;
    void CustomInit() override { _stopwatch.Restart(); }
    void CustomUninit() override;

    /// Each registers a control and tracks it under its id.
    ModelComponentClicked& Clicked(const std::string& id);
    GuiComponentButton& Button(GuiControllersComponentContainer& container, const std::string& id);

    template <class TEventArgs>
    void TrackClick(GameEvent<TEventArgs>& event, const std::string& id) {
        _analyticsSubscribeAggregator.ListenEvent(event, [this, id] { SetLastClickButton(id); });
    }

private:
    void TrackAnalytics();

    Analytics::Client::IAnalyticsClient* _analyticsClient = nullptr;
    SubscribeAggregator _analyticsSubscribeAggregator;
    Stopwatch _stopwatch;
    Maybe<std::string> _lastClickedButton;
    std::string _windowName;
    bool _isAnalyticsAvailable = true;
};

} // namespace Qel::Lumo::Client
