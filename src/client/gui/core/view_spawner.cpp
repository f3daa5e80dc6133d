#include "client/gui/core/view_spawner.h"

#include "client/core/pools/engine_pools.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

UiViewSpawner::UiViewSpawner(SceneWorld& world, IResourceContextManager& resources)
    : _resources(resources), _poolContainer(world.Create("-UiPoolContainer")) {
    _poolContainer->SetLayer(UiSceneLayer);
    world.KeepAcrossScenes(*_poolContainer);
}

SceneObject& UiViewSpawner::Create(const SceneObject& viewTemplate) {
    return _poolContainer->World().Instantiate(viewTemplate, _poolContainer.Get());
}

SceneObject& UiViewSpawner::Create(const std::string& id, const std::string& resourceContext) {
    try {
        const auto handle = _resources.GetAsset<SceneObject>(id, resourceContext);
        SceneObject& view = Create(handle.Value());
        view.Add<ResourceHolderComponentContainer>().holder = handle;
        return view;
    } catch (const std::exception&) {
        throw Exception(
            Format("{0}. Failed create view: {1}. Resource context: {2}", "UiViewSpawner", id, resourceContext),
            std::current_exception());
    }
}

void UiViewSpawner::DisposeItem(const Ref<SceneObject>& view) {
    if (!view) {
        throw PoolException(nullptr, "Engine Object dispose exception. Target can not be null");
    }
    if (auto* container = view->Find<ResourceHolderComponentContainer>()) {
        _resources.ReleaseAssetHolder(std::exchange(container->holder, {}));
    }
    view->Destroy();
}

} // namespace Qel::Lumo::Client
