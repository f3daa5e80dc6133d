/*
 * Runs the announcements once per frame from a routine registered at init, and shifts their root
 * vertically when the offset state in the model changes.
 */
#include "client/battle/hud/messages/game_messages_screen.h"

namespace Qel::Lumo::Client {

void GuiViewControllerMessageScreenRootOffset::DescribeSettings(Fields& fields) {
    fields.Required("offsetDictionary", _offsetDictionary);
    fields.Required("offsetTransform", _offsetTransform);
}

void GuiViewControllerMessageScreenRootOffset::CustomInit() {
    OnChange(Model().State, [this](OffsetState state) {
        // The height comes from the dictionary entry of the new state, while x keeps its current
        // value.
        _offsetTransform->SetAnchoredPosition({_offsetTransform->AnchoredPosition().x, _offsetDictionary.at(state)});
    });
}

void GuiControllerGameMessagesScreen::CustomInit() {
    _gameMessages.emplace(ViewModel(), Localization());
    _rootOffset = &ViewModel().Registry<ModelComponentMessageScreenRootOffset>("rootOffset");
    Processes().Register(RunChannels());
}

Routine GuiControllerGameMessagesScreen::RunChannels() {
    for (;;) {
        _gameMessages->Execute();
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
