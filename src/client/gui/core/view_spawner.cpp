/*
 * Creates views from a template or an asset id and can build some of them ahead of need. A request
 * by id takes a prepared instance if one matches and builds a new one otherwise, and both end up
 * under the pool container. Views built by id carry their asset handle in a component, which
 * DisposeItem hands back before it destroys the object.
 */
#include "client/gui/core/view_spawner.h"

#include <algorithm>

#include "client/core/pools/engine_pools.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

UiViewSpawner::UiViewSpawner(SceneWorld& world, IResourceContextManager& resources)
    : _resources(resources), _poolContainer(world.Create("-UiPoolContainer")),
      _preparedContainer(_poolContainer->AddChild("-Prepared")) {
    _poolContainer->SetLayer(UiSceneLayer);
    _preparedContainer->SetLayer(UiSceneLayer);
    _preparedContainer->SetActive(false);
    world.KeepAcrossScenes(*_poolContainer);
}

// A view made this way gets no asset handle here, so DisposeItem finds no holder from this class
// and just destroys it.
SceneObject& UiViewSpawner::Create(const SceneObject& viewTemplate) {
    return _poolContainer->World().Instantiate(viewTemplate, _poolContainer.Get());
}

SceneObject& UiViewSpawner::Create(const std::string& id, const std::string& resourceContext) {
    // An entry whose view was destroyed elsewhere has an empty reference and is passed over.
    const auto prepared = std::ranges::find_if(_prepared, [&](const Prepared& one) {
        return one.view && one.id == id && one.resourceContext == resourceContext;
    });
    if (prepared == _prepared.end()) {
        return Instantiate(id, resourceContext, *_poolContainer);
    }
    // The reference is taken before the erase, which removes the entry that leads to the view.
    SceneObject& view = *prepared->view;
    _prepared.erase(prepared);
    // Leaving the inactive parent is what wakes the view.
    view.SetParent(_poolContainer.Get(), Keep::LocalPose);
    return view;
}

void UiViewSpawner::Prepare(const std::string& id, const std::string& resourceContext) {
    std::erase_if(_prepared, [](const Prepared& one) { return !one.view; });
    // Duplicates are wanted: two calls for one id make PreparedCount 2, and a Create by that id
    // brings it to 1.
    _prepared.push_back({id, resourceContext, Instantiate(id, resourceContext, *_preparedContainer)});
}

int UiViewSpawner::PreparedCount(const std::string& id, const std::string& resourceContext) const {
    return static_cast<int>(std::ranges::count_if(_prepared, [&](const Prepared& one) {
        return one.view && one.id == id && one.resourceContext == resourceContext;
    }));
}

void UiViewSpawner::DropPrepared() {
    // The list is emptied first, so disposal never works on entries that are still on offer.
    for (const Prepared& prepared : std::exchange(_prepared, {})) {
        if (prepared.view) {
            DisposeItem(prepared.view);
        }
    }
}

SceneObject& UiViewSpawner::Instantiate(const std::string& id, const std::string& resourceContext,
                                        SceneObject& parent) {
    try {
        const auto handle = _resources.GetAsset<SceneObject>(id, resourceContext);
        SceneObject& view = parent.World().Instantiate(handle.Value(), &parent);
        view.Add<ResourceHolderComponentContainer>().holder = handle;
        return view;
    } catch (const std::exception&) {
        // Adds the id and context to the failure, and keeps the original exception as its cause.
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
        // The exchange leaves the component with an empty handle, so the asset can't be handed
        // back twice.
        _resources.ReleaseAssetHolder(std::exchange(container->holder, {}));
    }
    view->Destroy();
}

} // namespace Qel::Lumo::Client
