#pragma once

#include "client/gui/core/gui_controller.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/core/ui_visualizer.h"
#include "client/gui/core/view_spawner.h"

namespace Qel::Lumo::Client {

class IGuiViewResolver;

/// What the GUI is built on. The services must outlive it.
struct GUIManagerContext {
    UiSceneObjectReferences& SceneObjectRefs;
    IResourceContextManager& Resources;
    IGuiViewResolver& ViewResolver;
    DiContainer& Container;
};

/// Makes controllers and views, records the dialogs they form, and closes those again.
class GuiFactory final : public IDependencyInjector {
public:
    explicit GuiFactory(const GUIManagerContext& context);

    /// Initialises the controller, then makes its view, then puts that on screen.
    void CreateDialog(const std::shared_ptr<IGuiViewController>& controller, const ViewDescription& viewDescription,
                      const ShowDialogOptions& options, const std::string& resourcesContext, DialogArguments arguments);

    /// A controller that belongs to no dialog. Whoever holds it uninitialises it.
    template <class TController, class TModel = typename TController::ViewModelType>
    std::shared_ptr<TController> CreateController(std::shared_ptr<std::type_identity_t<TModel>> model = {}) {
        const auto controller = std::make_shared<TController>();
        controller->Init(nullptr, model ? std::move(model) : std::make_shared<TModel>(), *this);
        return controller;
    }

    GUIWidget& CreateView(const ViewDescription& viewDescription, ViewInitArguments arguments);
    GUIWidget& CreateView(const GUIWidget& widgetTemplate, ViewInitArguments arguments);
    /// An active instance of exactly this template, not initialised.
    SceneObject& CreateWidget(const std::string& widgetName, const std::string& resourcesContext);
    /// Instantiates the view ahead for the next `CreateView` of it; the count is of those still waiting.
    void PrepareView(const ViewDescription& viewDescription, const std::string& resourcesContext);
    int PreparedViewsCount(const ViewDescription& viewDescription, const std::string& resourcesContext);
    void DropPreparedViews() { _viewCreator.DropPrepared(); }
    void InitView(GUIWidget& view, ViewInitArguments arguments);
    /// Announces that a view was placed somewhere inside this dialog's view.
    void AddInnerView(const GUIWidget& viewRoot);
    void DisposeView(GUIWidget& view);

    /// Does nothing for a controller that is not the root of an open dialog.
    void CloseGuiController(const IGuiViewController& controller);
    void CloseCurrentGuiController();
    /// Ends every dialog's controller and forgets the dialogs. Their views are left as they are.
    void CloseAll();

    const GUIHistoryModel& GetHistory() const { return _historyModel; }
    /// The newest dialog that was not opened from one of these paths. Throws if there is none.
    const DialogHistoryContainer& GetCurrentView(const std::vector<std::string>& ignoreList) const;

    DiContainer& GetCurrentContainer() const override { return _overrideContainer ? *_overrideContainer : _container; }
    void SetOverrideContainer(DiContainer* container) { _overrideContainer = container; }

    /// For what may be ended from inside its own handler.
    void FreeAtEndOfFrame(std::shared_ptr<const void> garbage) const;

private:
    GUIWidget& InitOrDispose(SceneObject& instance, ViewInitArguments arguments);

    SceneWorld& _world;
    IGuiViewResolver& _viewResolver;
    DiContainer& _container;
    DiContainer* _overrideContainer = nullptr;
    UiViewSpawner _viewCreator;
    GUIHistoryModel _historyModel;
    UiVisualizer _visualiser;
    /// Of the dialogs that are open and not closing.
    std::map<const IGuiViewController*, Subscription> _closeHandlers;
};

} // namespace Qel::Lumo::Client
