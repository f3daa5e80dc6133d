/*
 * Forwards the manager's calls to its factory, and assembles the GUI at start-up. InstallGui finds
 * or instantiates the root, binds the view resolver, then builds and binds the manager over both.
 * Layer visibility goes straight to the root object, past the factory and its history.
 */
#include "client/gui/core/gui_setup.h"

#include "client/gui/registry/view_resolver.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo::Client {

void GUIManager::OpenDialog(const std::shared_ptr<IGuiViewController>& controller,
                            const ViewDescription& viewDescription, const ShowDialogOptions& options,
                            const std::string& resourcesContext, DialogArguments arguments) {
    _factory.CreateDialog(controller, viewDescription, options, resourcesContext, std::move(arguments));
}

void GUIManager::SetVisibleLayer(UILayers layer, bool visible) {
    // A layer without a root is skipped silently.
    if (SceneObject* root = _references->GetRoot(layer)) {
        root->SetActive(visible);
    }
}

bool GUIManager::IsBlockingDialogOpen() const {
    // An entry whose view is gone does not count, even if its options block the area.
    return std::ranges::any_of(_factory.GetHistory().AllControllersHistory(), [](const DialogHistoryEntry& entry) {
        return entry->ShowOptions.BlockOtherArea && entry->View;
    });
}

SceneObject& GUIManager::SpawnWidget(const ViewDescription& viewDescription, const std::string& resourcesContext) {
    return _factory.CreateWidget(viewDescription.PathToTemplate(), resourcesContext);
}

GUIManager& InstallGui(DiContainer& container, SceneWorld& world) {
    auto* references = world.FindFirst<UiSceneObjectReferences>();
    if (!references) {
        references = &world.Get<Assets>().Instantiate(GuiRootTemplate).Get<UiSceneObjectReferences>();
    }
    // Applies to a root found in the scene as well as to a new one, since the manager keeps
    // referring to it after the next scene load.
    world.KeepAcrossScenes(references->Object());

    auto& resources = container.Resolve<IResourceContextManager>();
    // The manager's context refers to the resolver, so this binding comes first.
    auto& resolver = container.BindInstance(std::make_shared<GuiViewResolver>(resources)).As<IGuiViewResolver>().Get();
    const GUIManagerContext context{*references, resources, resolver, container};
    return container.BindInstance(std::make_shared<GUIManager>(context)).As<IGuiManager>().Get();
}

} // namespace Qel::Lumo::Client
