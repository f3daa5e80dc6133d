#pragma once

#include "client/gui/core/gui_factory.h"
#include "client/gui/core/gui_manager.h"

namespace Qel::Lumo::Client {

/// The template of the canvas with the layer roots, the input blocker and the fade.
inline constexpr const char* GuiRootTemplate = "UI/GuiRoot";

class GUIManager final : public IGuiManager {
public:
    explicit GUIManager(const GUIManagerContext& context) : _references(context.SceneObjectRefs), _factory(context) {}

    GuiFactory& Factory() { return _factory; }

    void OpenDialog(const std::shared_ptr<IGuiViewController>& controller, const ViewDescription& viewDescription,
                    const ShowDialogOptions& options, const std::string& resourcesContext,
                    DialogArguments arguments) override;
    void CloseCurrentDialog() override { _factory.CloseCurrentGuiController(); }
    void CloseAll() override { _factory.CloseAll(); }
    void SetOverrideContainer(DiContainer& container) override { _factory.SetOverrideContainer(&container); }
    void ClearOverrideContainer() override { _factory.SetOverrideContainer(nullptr); }
    void SetVisibleLayer(UILayers layer, bool visible) override;
    bool IsBlockingDialogOpen() const override;
    void PrepareView(const ViewDescription& viewDescription, const std::string& resourcesContext) override {
        _factory.PrepareView(viewDescription, resourcesContext);
    }
    int PreparedViewsCount(const ViewDescription& viewDescription, const std::string& resourcesContext) override {
        return _factory.PreparedViewsCount(viewDescription, resourcesContext);
    }
    void DropPreparedViews() override { _factory.DropPreparedViews(); }

private:
    SceneObject& SpawnWidget(const ViewDescription& viewDescription, const std::string& resourcesContext) override;

    Ref<UiSceneObjectReferences> _references;
    GuiFactory _factory;
};

/// Binds `IGuiViewResolver` and `IGuiManager` over the world's GUI root, which is instantiated if no scene has one,
/// and from then on outlives scene loads. The container must hold `IResourceContextManager`,
/// `IProcessAggregatorsFactory` and `ILocalizationManager`.
GUIManager& InstallGui(DiContainer& container, SceneWorld& world);

} // namespace Qel::Lumo::Client
