#pragma once

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

/// The title of a hangar or armory screen, with its back button. The screen's state decides where back leads.
class GuiControllerHangarNavigationWidget final : public GuiControllerSubComponent {
public:
    /// The title is the translation of the key.
    void SetScreenName(const std::string& localizationKey);
    void SetBackButtonHighlight(bool isHighlighted) { _backButtonHighlight->Value.Set(isHighlighted); }
    bool IsBackButtonHighlighted() const { return _backButtonHighlight->Value.Value(); }

    GameEvent<> OnClickBack;

private:
    void CustomInit() override;

    ModelComponentText* _screenName = nullptr;
    ModelComponentBool* _backButtonHighlight = nullptr;
};

} // namespace Qel::Lumo::Client
