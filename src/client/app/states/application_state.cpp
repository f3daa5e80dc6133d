/*
 * Shows the same error dialog for any failure, from three fixed text keys; only the closing action
 * is the caller's.
 */
#include "client/app/states/application_state.h"

#include "client/gui/dialogs/dialog_routines.h"

namespace Qel::Lumo::Client {

Routine ShowGeneralError(IGuiManager& guiManager, Action<> onClose) {
    return GuiManagerErrorDialogExtensions::ShowErrorDialog(
        guiManager, "error_dialog_title", "error_dialog_description", "error_dialog_accept", std::move(onClose));
}

} // namespace Qel::Lumo::Client
