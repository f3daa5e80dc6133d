/*
 * Runs dialogs as coroutines: each routine creates its dialog, sets what it needs, yields until a
 * button is clicked, then passes the answer on and closes the dialog through Finish. Strings and
 * actions are taken by value because the coroutine outlives the call that starts it, while the GUI
 * manager is held by reference and must stay alive. Where a dialog has two answers that matter,
 * WaitForEither tells which one came.
 */
#include "client/gui/dialogs/dialog_routines.h"

#include "client/core/localization/localization_manager.h"
#include "client/core/routines/wait_for_game_event.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/dialogs/disconnect_dialog.h"
#include "client/gui/dialogs/pop_up_dialog.h"

namespace Qel::Lumo::Client {
namespace {

using GuiManagerCompanion::CreateDialog;

/// Yield it to wait for the first of a dialog's two answers.
struct WaitForEither final : IYieldInstruction {
    WaitForEither(GameEvent<>& firstAnswer, GameEvent<>& secondAnswer) : first(firstAnswer), second(secondAnswer) {}

    // Waiting ends as soon as either event has been dispatched.
    bool KeepWaiting() override { return !first.Dispatched() && !second.Dispatched(); }

    // Stays readable after the wait, so a routine can ask whether the first answer was the one
    // given.
    WaitForGameEvent<> first;
    WaitForGameEvent<> second;
};

/// Closes the dialog however its routine ends, stopped with its owner too: a dialog whose routine is gone answers no
/// click, and would cover the screen for good.
struct ClosedAtEnd {
    // Locals of a coroutine are destroyed with its frame, so this also runs when the routine is
    // stopped while it waits.
    ~ClosedAtEnd() { dialog.Close(); }

    IGuiViewController& dialog;
};

template <class... TArgs>
void Finish(IGuiViewController& dialog, const Action<TArgs...>& onClose, TArgs... answer) {
    // The action is optional. It runs before the close, so the dialog is still open while it does
    // its work.
    if (onClose) {
        onClose(answer...);
    }
    dialog.Close();
}

} // namespace

Routine GuiManagerErrorDialogExtensions::ShowErrorDialog(IGuiManager& guiManager, std::string titleKey,
                                                         std::string messageKey, std::string buttonKey,
                                                         Action<> onClose) {
    const auto dialog = CreateDialog<GuiControllerPopUpDialog>(guiManager, GuiMap::PopUpDialog, ErrorDialogOptions);
    dialog->SetupWithLocalizationKey(titleKey, messageKey, buttonKey);
    co_yield WaitForGameEvent(dialog->OnActionButtonClicked);
    Finish(*dialog, onClose);
}

Routine GuiManagerErrorDialogExtensions::ShowDisconnectDialog(IGuiManager& guiManager, Action<> onClose) {
    const auto dialog =
        CreateDialog<GuiControllerDisconnectDialog>(guiManager, GuiMap::MetaDisconnectDialog, ErrorDialogOptions);
    // The view holds the button back until this is set, and without it the wait below could not
    // end.
    dialog->AllowClick();
    co_yield WaitForGameEvent(dialog->OnClick);
    Finish(*dialog, onClose);
}

Routine GuiManagerErrorDialogExtensions::ShowDamagedSaveDialog(IGuiManager& guiManager, std::string file,
                                                               std::string setAside, Action<> onNewPlayer) {
    const auto dialog = CreateDialog<GuiControllerPopUpDialog>(guiManager, GuiMap::PopUpDialog, ErrorDialogOptions);
    const ILocalizationManager& texts = dialog->Localization();
    // The file and the place it was moved to are filled into the translated description, so the
    // texts are set directly and not by key.
    dialog->SetInfo(texts.GetTranslate("start_damaged_save_title"),
                    texts.GetTranslate("start_damaged_save_description", file, setAside),
                    texts.GetTranslate("start_new_player"));
    co_yield WaitForGameEvent(dialog->OnActionButtonClicked);
    Finish(*dialog, onNewPlayer);
}

Routine GuiManagerErrorDialogExtensions::ShowNoHostDialog(IGuiManager& guiManager, std::string address,
                                                          Action<bool> onClose) {
    const auto dialog = CreateDialog<GuiControllerNoHostDialog>(guiManager, GuiMap::NoHostDialog, ErrorDialogOptions);
    const ILocalizationManager& texts = dialog->Localization();
    dialog->SetTexts(texts.GetTranslate("start_no_host_title"),
                     texts.GetTranslate("start_no_host_description", address));
    // The order matters: offline comes first, so the action gets true for offline and false for
    // retry. The wait is a named local because it is read again after the yield.
    WaitForEither answer(dialog->OnOfflineClick, dialog->OnRetryClick);
    co_yield answer;
    Finish(*dialog, onClose, answer.first.Dispatched());
}

Routine GuiManagerErrorDialogExtensions::ShowTutorNotFinishedDialog(IGuiManager& guiManager, Action<> onClose) {
    const auto dialog =
        CreateDialog<GuiControllerNonAllSlotsAssignedDialog>(guiManager, GuiMap::TutorialIsNotFinishedDialog);
    // Replaces the texts about empty slots that the dialog's own CustomInit has set.
    dialog->SetDescriptionKey("lobby_tutor_doesnt_finished_dialog_description");
    dialog->SetTitleKey("lobby_tutor_doesnt_finished_dialog_title");
    // The loot-box shop's purchase shows it, and a click on the currencies above it leaves the shop.
    const ClosedAtEnd closed{*dialog};
    // Either button leads to the same action, so the wait needn't be kept to see which was
    // clicked.
    co_yield WaitForEither(dialog->OnClickToBattle, dialog->OnClickToSlots);
    // Closes the dialog before the guard above does so again at the end of the scope.
    Finish(*dialog, onClose);
}

Routine GuiManagerDestroyItemConfirmationExtensions::ShowDestroyItemConfirmationDialog(IGuiManager& guiManager,
                                                                                       Action<bool> onClose) {
    const auto dialog =
        CreateDialog<GuiControllerDestroyItemConfirmationPopUp>(guiManager, GuiMap::DestroyItemConfirmationPopUp);
    // Destroy comes first, so the action gets true only for it, and false for cancel or the cross.
    WaitForEither answer(dialog->OnDestroyClick, dialog->OnBackClick);
    co_yield answer;
    Finish(*dialog, onClose, answer.first.Dispatched());
}

} // namespace Qel::Lumo::Client
