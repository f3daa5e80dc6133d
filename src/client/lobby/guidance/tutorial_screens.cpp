/*
 * Runs two tutorial screens: a frame around one chosen element and a pager of explanations. The
 * frame passes its target to the view through a reference model and stays in the bus references
 * from init to uninit. The pager sends its button presses to the view as "back" or "next", and the
 * page index that results comes back through the same input component to be raised as `OnStep`.
 */
#include "client/lobby/guidance/tutorial_screens.h"

#include "client/core/utils/bus_references.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "platform/services/di_container.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

void GuiControllerElementSelectionScreen::Inject(DiContainer& container) {
    container.Fill(_references);
}

void GuiControllerElementSelectionScreen::CustomInit() {
    _rectReference = &ViewModel().Registry<ModelComponentReferences>("references");
    // Throws while another selection is open: a tree closes the last one before it points at the next.
    _references->Registry(GlobalSelectionId, *this);
    _isRegistered = true;
}

void GuiControllerElementSelectionScreen::CustomUninit() {
    // The flag is set only once `Registry` has returned, so a screen whose registration threw
    // leaves the other selection's entry in place.
    if (std::exchange(_isRegistered, false)) {
        _references->UnRegistry(GlobalSelectionId);
    }
}

void GuiControllerElementSelectionScreen::Select(RectTransform& rectTransform) {
    _rectReference->References.Add("rect", rectTransform);
}

void GuiControllerTutorialScreen::CustomInit() {
    auto& buttons = CreateDefaultInnerController();
    auto& back = buttons.Registry<GuiComponentButton>("backButton");
    auto& next = buttons.Registry<GuiComponentButton>("nextButton");
    auto& battle = buttons.Registry<GuiComponentButton>("battleButton");
    _inputComponent = &ViewModel().Registry<ModelTutorialScrollerComponent>("input");
    Subscriptions().ListenEvent(back.OnClick, [this] {
        _args.Value = "back";
        _inputComponent->OnEvent.Dispatch(this, _args);
    });
    Subscriptions().ListenEvent(next.OnClick, [this] {
        _args.Value = "next";
        _inputComponent->OnEvent.Dispatch(this, _args);
    });
    Subscriptions().Redispatch(battle.OnClick, OnComplete);
    Subscriptions().ListenEvent(_inputComponent->index, [this](const GenericEventArg<int>& page) {
        OnStep.Dispatch(this, GameEventSimpleArg<int>(page.Value));
    });
}

} // namespace Qel::Lumo::Client
