#pragma once

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

/// The main screen's button into the weekly calendars. Its state decides whether it shows.
class GuiControllerWeeklyCalendarWidget final : public GuiControllerSubComponent {
public:
    void SetVisible(bool isVisible) { _isVisible->Value.Set(isVisible); }

    GameEvent<> OnWeeklyCalendarClick;

private:
    void CustomInit() override;

    ModelComponentBool* _isVisible = nullptr;
};

} // namespace Qel::Lumo::Client
