#pragma once

#include <string>
#include <vector>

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
    /// Hands out an instance that was prepared for the same id and context, if there is one.
    SceneObject& Create(const std::string& id, const std::string& resourceContext);
    void DisposeItem(const Ref<SceneObject>& view);

    /// Instantiates ahead, for a frame that has time, so that a busier one only binds the view. The instance sleeps
    /// until a `Create` takes it, and wakes there as a new one would.
    void Prepare(const std::string& id, const std::string& resourceContext);
    int PreparedCount(const std::string& id, const std::string& resourceContext) const;
    /// Disposes of the prepared instances that nobody took.
    void DropPrepared();

private:
    struct Prepared {
        std::string id;
        std::string resourceContext;
        Ref<SceneObject> view;
    };

    SceneObject& Instantiate(const std::string& id, const std::string& resourceContext, SceneObject& parent);

    IResourceContextManager& _resources;
    /// Where new views wait for their place.
    Ref<SceneObject> _poolContainer;
    /// Inactive, so that what it holds neither runs nor is drawn.
    Ref<SceneObject> _preparedContainer;
    std::vector<Prepared> _prepared;
};

} // namespace Qel::Lumo::Client
