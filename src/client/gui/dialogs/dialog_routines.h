#pragma once

#include "base/delegate.h"
#include "client/gui/core/dialog_options.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class IGuiManager;

// Each routine opens its dialog, waits for a button, runs the close action if there is one, and closes the dialog.
// One that is stopped earlier leaves its dialog open.

namespace GuiManagerErrorDialogExtensions {

inline constexpr ShowDialogOptions ErrorDialogOptions = ShowDialogOptions::ErrorOption;

Routine ShowErrorDialog(IGuiManager& guiManager, std::string titleKey, std::string messageKey, std::string buttonKey,
                        Action<> onClose = {});
/// For the connection to the meta server.
Routine ShowDisconnectDialog(IGuiManager& guiManager, Action<> onClose = {});
Routine ShowTutorNotFinishedDialog(IGuiManager& guiManager, Action<> onClose = {});
/// Names the saved game that could not be read, and where it was put.
Routine ShowDamagedSaveDialog(IGuiManager& guiManager, std::string file, std::string setAside, Action<> onNewPlayer);
/// Names the meta server's address; the close action is told whether the player chose to play offline.
Routine ShowNoHostDialog(IGuiManager& guiManager, std::string address, Action<bool> onClose);

} // namespace GuiManagerErrorDialogExtensions

namespace GuiManagerDestroyItemConfirmationExtensions {

/// The close action is told whether the player chose to destroy.
Routine ShowDestroyItemConfirmationDialog(IGuiManager& guiManager, Action<bool> onClose = {});

} // namespace GuiManagerDestroyItemConfirmationExtensions

} // namespace Qel::Lumo::Client
