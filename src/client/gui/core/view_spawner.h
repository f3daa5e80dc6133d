#pragma once

#include "platform/scene/ref.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// The scene layer of all views.
inline constexpr int UiSceneLayer = 5;

/// Instantiates view templates. An instance keeps its template's asset until it is disposed of.
class UiViewSpawner {
public:
    UiViewSpawner(SceneWorld& world, IResourceContextManager& resources);

    SceneObject& Create(const SceneObject& viewTemplate);
    SceneObject& Create(const std::string& id, const std::string& resourceContext);
    void DisposeItem(const Ref<SceneObject>& view);

private:
    IResourceContextManager& _resources;
    /// Where new views wait for their place.
    Ref<SceneObject> _poolContainer;
};

} // namespace Qel::Lumo::Client
