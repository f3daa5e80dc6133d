#pragma once

#include "client/gui/binding/tabs.h"
#include "client/gui/core/gui_view.h"

namespace Qel::Lumo::Client {

class GuiViewComponentContainer;

/// The view of one tab. Besides the ids of the tab's controller, it can bind "tabId".
class GUIViewTab final : public GuiViewShooterBase<GUIModelTab> {
    void CustomInit() override;
    void CustomUninit() override;
    // There from the start, so that the view around a fixed tab leaves the tab's animations alone.
    void CustomCreate() override;

    GuiViewComponentContainer& Container() const;
};

} // namespace Qel::Lumo::Client
