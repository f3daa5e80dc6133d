/*
 * Opens a dialog in a fixed order: the controller is initialised and can fill the model, a view is
 * instantiated and bound to that model, and the pair joins the history that the visualiser was
 * built with. Closing starts from the controller's `OnClose` or a direct call, and ends the
 * controller, then the view, then the history entry. `_closeHandlers` and the history have to
 * agree, because a handler in the map is taken as proof that the history holds the dialog.
 */
#include "client/gui/core/gui_factory.h"

#include "client/gui/core/gui_exceptions.h"
#include "client/gui/registry/view_resolver.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

// Members are built in the order of their declaration, so `_world` and `_historyModel` must stay
// declared ahead of the view creator and the visualiser that take them.
GuiFactory::GuiFactory(const GUIManagerContext& context)
    : _world(context.SceneObjectRefs.World()), _viewResolver(context.ViewResolver), _container(context.Container),
      _viewCreator(_world, context.Resources), _visualiser(context.SceneObjectRefs, _historyModel) {}

void GuiFactory::CreateDialog(const std::shared_ptr<IGuiViewController>& controller,
                              const ViewDescription& viewDescription, const ShowDialogOptions& options,
                              const std::string& resourcesContext, DialogArguments arguments) {
    // Done ahead of `Init`, so that `CustomInit` can already use the context.
    if (auto* interested = dynamic_cast<IGuiViewControllerWithResourceContext*>(controller.get())) {
        interested->SetResourceContext(resourcesContext);
    }
    // `CustomInit` or the new view may raise `OnClose` while there is no history entry to close.
    // The flag remembers this, and the dialog is closed once it has been recorded.
    bool closedWhileOpening = false;
    const Subscription earlyClose = controller->OnClose.Subscribe([&] { closedWhileOpening = true; });

    controller->Init(nullptr, std::move(arguments.model), *this, std::move(arguments.controllerInitParams));
    GUIWidget& view = CreateView(viewDescription, {{},
                                                   controller->UntypedViewModel(),
                                                   options.Layer,
                                                   true,
                                                   this,
                                                   std::move(arguments.viewInitParams),
                                                   resourcesContext});

    _closeHandlers[controller.get()] =
        controller->OnClose.Subscribe([this, &closing = *controller] { CloseGuiController(closing); });
    _historyModel.AddHistory(std::make_shared<DialogHistoryContainer>(viewDescription, controller, view, options));
    // If the close came during `AddHistory`, the handler above has already dealt with it and this
    // call does nothing.
    if (closedWhileOpening) {
        CloseGuiController(*controller);
    }
}

GUIWidget& GuiFactory::CreateView(const ViewDescription& viewDescription, ViewInitArguments arguments) {
    // Only the instance uses the resolved path; the history keeps the description that was asked
    // for.
    const ViewDescription resolved = _viewResolver.GetViewDescription(viewDescription);
    SceneObject& instance = CreateWidget(resolved.PathToTemplate(), arguments.resourcesContext);
    return InitOrDispose(instance, std::move(arguments));
}

GUIWidget& GuiFactory::CreateView(const GUIWidget& widgetTemplate, ViewInitArguments arguments) {
    SceneObject& instance = _viewCreator.Create(widgetTemplate.Object());
    // The copied template may itself be inactive.
    instance.SetActive(true);
    return InitOrDispose(instance, std::move(arguments));
}

GUIWidget& GuiFactory::InitOrDispose(SceneObject& instance, ViewInitArguments arguments) {
    try {
        auto* view = instance.Find<GUIWidget>();
        if (!view) {
            throw ExceptionGUIManager("Requested view type not found at widget.");
        }
        InitView(*view, std::move(arguments));
        return *view;
    } catch (const std::exception&) {
        // The half-bound view must not hear from its model again.
        const Ref<SceneObject> failed = instance;
        _viewCreator.DisposeItem(failed);
        failed->DestroyNow();
        throw;
    }
}

SceneObject& GuiFactory::CreateWidget(const std::string& widgetName, const std::string& resourcesContext) {
    if (widgetName.empty()) {
        throw ExceptionGUIManager("Requested widget can not be null or empty");
    }
    // The name goes to the spawner without passing the resolver, so no variant is chosen here.
    SceneObject& widget = _viewCreator.Create(widgetName, resourcesContext);
    widget.SetActive(true);
    return widget;
}

void GuiFactory::PrepareView(const ViewDescription& viewDescription, const std::string& resourcesContext) {
    // Resolved in the same way as in `CreateView`, so that both use the same path for one
    // description.
    _viewCreator.Prepare(_viewResolver.GetViewDescription(viewDescription).PathToTemplate(), resourcesContext);
}

int GuiFactory::PreparedViewsCount(const ViewDescription& viewDescription, const std::string& resourcesContext) {
    return _viewCreator.PreparedCount(_viewResolver.GetViewDescription(viewDescription).PathToTemplate(),
                                      resourcesContext);
}

void GuiFactory::InitView(GUIWidget& view, ViewInitArguments arguments) {
    // Covers the objects present before `Init`; those that `Init` adds are not reached by this
    // loop.
    for (SceneObject* object : view.Object().Subtree()) {
        object->SetLayer(UiSceneLayer);
    }
    view.Init(std::move(arguments));
}

void GuiFactory::AddInnerView(const GUIWidget& viewRoot) {
    const ControllersHistory& open = _historyModel.AllControllersHistory();
    // Matches by the address of the dialog's root view. For a view that is no such root, nothing
    // is announced.
    const auto entry =
        std::ranges::find(open, &viewRoot, [](const DialogHistoryEntry& one) { return one->View.Get(); });
    if (entry != open.end()) {
        _historyModel.UpdateHistory(*entry);
    }
}

void GuiFactory::DisposeView(GUIWidget& view) {
    _viewCreator.DisposeItem(view.Object());
}

void GuiFactory::CloseGuiController(const IGuiViewController& controller) {
    // Erasing the handler first makes a repeated or nested close return here, for instance when
    // `Uninit` raises `OnClose` again. It also guards the search below, which expects to find an
    // entry.
    if (_closeHandlers.erase(&controller) == 0) {
        return;
    }
    const DialogHistoryEntry entry =
        *std::ranges::find(_historyModel.AllControllersHistory(), &controller,
                           [](const DialogHistoryEntry& one) { return one->Controller.get(); });
    // The close may come from a click that is still running in this controller or view, so the
    // entry has to outlast the call.
    FreeAtEndOfFrame(entry);
    entry->Controller->Uninit();
    // The view may have been destroyed before its dialog was closed.
    if (entry->View) {
        entry->View->Uninit();
    }
    _historyModel.RemoveHistory(entry);
}

void GuiFactory::CloseCurrentGuiController() {
    if (const ControllersHistory& open = _historyModel.AllControllersHistory(); !open.empty()) {
        CloseGuiController(*open.back()->Controller);
    }
}

void GuiFactory::CloseAll() {
    // The views go too: left behind, they would stay on screen with nobody to close them, and hold their templates.
    for (const DialogHistoryEntry& entry : ControllersHistory(_historyModel.AllControllersHistory())) {
        FreeAtEndOfFrame(entry);
        entry->Controller->Uninit();
        if (entry->View) {
            entry->View->Uninit();
        }
    }
    _closeHandlers.clear();
    // Raises one signal for the whole list instead of one removal for each dialog.
    _historyModel.ClearAllHistory();
}

const DialogHistoryContainer& GuiFactory::GetCurrentView(const std::vector<std::string>& ignoreList) const {
    const ControllersHistory& open = _historyModel.AllControllersHistory();
    // Searches from the newest back: with A, B and C opened in that order and C ignored, the
    // result is B.
    const auto current = std::find_if(open.rbegin(), open.rend(), [&](const DialogHistoryEntry& entry) {
        return std::ranges::count(ignoreList, entry->Description.PathToTemplate()) == 0;
    });
    if (current == open.rend()) {
        throw ArgumentException(Format("Not find LastView ignoreElems:{0}", ignoreList.size()));
    }
    return **current;
}

void GuiFactory::FreeAtEndOfFrame(std::shared_ptr<const void> garbage) const {
    _world.FreeAtEndOfFrame(std::move(garbage));
}

} // namespace Qel::Lumo::Client
