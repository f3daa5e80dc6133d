/*
 * Shows a title, a message and one button, with texts given ready-made or as localization keys.
 * CustomInit must run before the texts are set, since it finds the models they are written to.
 * ShowPopup does this in order and returns the dialog without waiting for an answer, unlike the
 * routines that show the same dialog.
 */
#include "client/gui/dialogs/pop_up_dialog.h"

#include "client/gui/core/gui_manager_companion.h"

namespace Qel::Lumo::Client {

void GuiControllerPopUpDialog::CustomInit() {
    _titleComponent = &ViewModel().Text("title");
    _messageComponent = &ViewModel().Text("message");
    _buttonTextComponent = &ViewModel().Text("buttonText");
    Subscriptions().ListenEvent(ViewModel().Clicked("actionButton").OnEvent, [this] {
        // Listeners hear of the click while the dialog is still open. AutoClose is read after
        // them, so a listener can still change whether it closes.
        OnActionButtonClicked.Dispatch(this);
        if (AutoClose) {
            Close();
        }
    });
    _soundService->SendUISoundEvent(UISoundEventTypes::Popup);
}

void GuiControllerPopUpDialog::SetInfo(const std::string& title, const std::string& message,
                                       const std::string& buttonText) {
    _titleComponent->Text.Set(title);
    _messageComponent->Text.Set(message);
    _buttonTextComponent->Text.Set(buttonText);
}

void GuiControllerPopUpDialog::SetupWithLocalizationKey(std::string_view titleKey, std::string_view messageKey,
                                                        std::string_view buttonTextKey) {
    const ILocalizationManager& texts = Localization();
    // The keys are translated once, here, and only the resulting texts are kept.
    SetInfo(texts.GetTranslate(titleKey), texts.GetTranslate(messageKey), texts.GetTranslate(buttonTextKey));
}

std::shared_ptr<GuiControllerPopUpDialog> GuiControllerPopUpDialogCompanion::ShowPopup(IGuiManager& guiManager,
                                                                                       std::string_view titleKey,
                                                                                       std::string_view messageKey,
                                                                                       std::string_view buttonTextKey) {
    auto dialog = GuiManagerCompanion::CreateDialog<GuiControllerPopUpDialog>(guiManager, GuiMap::PopUpDialog);
    dialog->SetupWithLocalizationKey(titleKey, messageKey, buttonTextKey);
    // The caller can still subscribe to the button or set AutoClose on the returned dialog.
    return dialog;
}

} // namespace Qel::Lumo::Client
