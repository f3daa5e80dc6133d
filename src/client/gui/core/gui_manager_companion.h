/*
 * Wraps the GUI manager's CreateDialog in shorthand calls that fix the show options, the resource
 * context or both, so that callers pass little more than a view. Calls funnel through
 * CreateDialog, which pins the common UI context, or through Create, which pins the default dialog
 * options and lets the context vary. Two controller types go with them: an empty one, used here
 * for the throbber, and a base that stores the context name handed to it.
 */
#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// The controller of a view that needs no logic.
class GuiControllerEmpty final : public GuiControllerShooterBase<ModelsComponentContainer> {};

/// Base of a screen that loads more from the resource context it was opened in.
class GuiScreenBase : public GuiControllerShooterBase<ModelsComponentContainer>,
                      public IGuiViewControllerWithResourceContext {
public:
    void SetResourceContext(const std::string& context) override { resourceContext = context; }

protected:
    std::string resourceContext;
};

/// The usual ways of opening a dialog.
namespace GuiManagerCompanion {

template <class T>
std::shared_ptr<T> CreateDialog(IGuiManager& guiManager, const ViewDescription& view,
                                const ShowDialogOptions& options = ShowDialogOptions::DefaultDialogOption) {
    return guiManager.CreateDialog<T>(view, options, ResourcesContextsMap::CommonUi);
}

// Differs from CreateDialog in its options alone; the view still comes from the CommonUi context.
template <class T>
std::shared_ptr<T> CreateScreen(IGuiManager& guiManager, const ViewDescription& view) {
    return CreateDialog<T>(guiManager, view, ShowDialogOptions::DefaultScreenOption);
}

template <class T>
std::shared_ptr<T> Create(IGuiManager& guiManager, const ViewDescription& view, const std::string& resourceContext) {
    return guiManager.CreateDialog<T>(view, ShowDialogOptions::DefaultDialogOption, resourceContext);
}

// Gets DefaultDialogOption through Create, not the DefaultScreenOption that CreateScreen passes.
template <class T>
std::shared_ptr<T> CreateLobbyScreen(IGuiManager& guiManager, const ViewDescription& view) {
    return Create<T>(guiManager, view, ResourcesContextsMap::Lobby);
}

template <class T>
std::shared_ptr<T> CreateBattleScreen(IGuiManager& guiManager, const ViewDescription& view) {
    return Create<T>(guiManager, view, ResourcesContextsMap::Battle);
}

inline std::shared_ptr<GuiControllerEmpty> CreateThrobber(IGuiManager& guiManager) {
    return CreateDialog<GuiControllerEmpty>(guiManager, GuiMap::ThrobberDialog, ShowDialogOptions::ErrorOption);
}

} // namespace GuiManagerCompanion

} // namespace Qel::Lumo::Client
