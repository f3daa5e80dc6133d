/*
 * Binds a screen's title and back button, merging clicks from the button sub-view and from the
 * plain backButton element into one OnClickBack event; SetScreenName writes through a pointer that
 * CustomInit fills, so initialization comes first.
 */
#include "client/lobby/hangar/hangar_navigation_widget.h"

namespace Qel::Lumo::Client {

void GuiControllerHangarNavigationWidget::CustomInit() {
    auto& backButton = RegistryInnerController(std::make_shared<GuiComponentButton>("backButtonSubView", SubModel()));
    Subscriptions().Redispatch(backButton.OnClick, OnClickBack);
    Subscriptions().Redispatch(SubModel().Clicked("backButton").OnEvent, OnClickBack);
    _screenName = &SubModel().Text("screenName");
    _backButtonHighlight = &SubModel().Bool("backButtonHighlight", false);
}

void GuiControllerHangarNavigationWidget::SetScreenName(const std::string& localizationKey) {
    _screenName->Text.Set(Localization().GetTranslate(localizationKey));
}

} // namespace Qel::Lumo::Client
