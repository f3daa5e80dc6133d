/*
 * Registers the visibility flag that SetVisible writes through and relays the button's click
 * outward.
 */
#include "client/lobby/main/weekly_calendar_widget.h"

namespace Qel::Lumo::Client {

void GuiControllerWeeklyCalendarWidget::CustomInit() {
    _isVisible = &SubModel().Bool("isVisible");
    Subscriptions().Redispatch(AddSubController<GuiComponentButton>("button").OnClick, OnWeeklyCalendarClick);
}

} // namespace Qel::Lumo::Client
