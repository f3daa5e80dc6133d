#pragma once

#include "client/gui/core/dialog_options.h"
#include "client/gui/core/gui_controller.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

/// Opens every screen, dialog and HUD panel.
class IGuiManager {
public:
    virtual ~IGuiManager() = default;

    /// The dialog stays open until its controller's `Close`, whether or not the result is kept.
    template <class TController>
    std::shared_ptr<TController> CreateDialog(const ViewDescription& viewDescription, const ShowDialogOptions& options,
                                              const std::string& resourcesContext, DialogArguments arguments = {}) {
        const auto controller = std::make_shared<TController>();
        if (!arguments.model) {
            arguments.model = std::make_shared<typename TController::ViewModelType>();
        }
        OpenDialog(controller, viewDescription, options, resourcesContext, std::move(arguments));
        return controller;
    }

    /// The same for a controller whose class is chosen at run time. The arguments must hold a model.
    virtual void OpenDialog(const std::shared_ptr<IGuiViewController>& controller,
                            const ViewDescription& viewDescription, const ShowDialogOptions& options,
                            const std::string& resourcesContext, DialogArguments arguments) = 0;

    /// An instance of exactly this template. It is no dialog: the caller owns it.
    template <class TWidget>
    TWidget& CreateWidget(const ViewDescription& viewDescription, const std::string& resourcesContext) {
        return SpawnWidget(viewDescription, resourcesContext).Get<TWidget>();
    }

    /// Closes the dialog that was opened last, on whichever layer.
    virtual void CloseCurrentDialog() = 0;
    virtual void CloseAll() = 0;

    /// What is opened from now on takes its services from this container, which must last until it is cleared.
    virtual void SetOverrideContainer(DiContainer& container) = 0;
    virtual void ClearOverrideContainer() = 0;

    /// The dialogs of a hidden layer stay open.
    virtual void SetVisibleLayer(UILayers layer, bool visible) = 0;
    /// Whether an open dialog blocks the area around it, so that the player has to work it.
    virtual bool IsBlockingDialogOpen() const = 0;

    /// Instantiates a view ahead, while there is time, for the next dialog or view that is made of it. The count is of
    /// those still waiting; dropping them destroys them.
    virtual void PrepareView(const ViewDescription& viewDescription, const std::string& resourcesContext) = 0;
    virtual int PreparedViewsCount(const ViewDescription& viewDescription, const std::string& resourcesContext) = 0;
    virtual void DropPreparedViews() = 0;

private:
    virtual SceneObject& SpawnWidget(const ViewDescription& viewDescription, const std::string& resourcesContext) = 0;
};

namespace GuiHelper {

/// Closes the dialog that the variable holds, if any, and empties the variable.
template <class TDialog>
void CloseDialog(std::shared_ptr<TDialog>& dialog) {
    if (const auto closing = std::exchange(dialog, nullptr)) {
        closing->Close();
    }
}

} // namespace GuiHelper

} // namespace Qel::Lumo::Client
