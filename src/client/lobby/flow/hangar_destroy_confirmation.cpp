/*
 * Asks through a dialog whether an item is to be destroyed: Ask opens it and waits frame by frame
 * until Close, called by either button or by the owner, drops it.
 */
#include "client/lobby/flow/hangar_destroy_confirmation.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/registry/gui_map.h"

namespace Qel::Lumo::Client {

Routine HangarDestroyConfirmation::Ask() {
    Close();
    _confirmed = false;
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerDestroyItemConfirmationPopUp>(
        _guiManager, GuiMap::DestroyItemConfirmationPopUp);
    _subscriptions.ListenEvent(_dialog->OnDestroyClick, [this] {
        _confirmed = true;
        Close();
    });
    _subscriptions.ListenEvent(_dialog->OnBackClick, [this] { Close(); });
    while (_dialog) {
        co_yield NextFrame;
    }
}

void HangarDestroyConfirmation::Close() {
    _subscriptions.Unsubscribe();
    if (_dialog) {
        // Emptied before the dialog closes, which also ends the wait in Ask.
        std::exchange(_dialog, nullptr)->Close();
    }
}

} // namespace Qel::Lumo::Client
