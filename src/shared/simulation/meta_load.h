#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/resource_handles.h"
#include "shared/loadout/meta_id.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/client_game_builder.h"

namespace Qel::Lumo::Shared {

// The room has no map and no assets. What it needs to know of them, a client writes into the meta context as
// descriptions and uploads: those of the templates at start-up, and those of the map when a battle begins.

class IResourceContextManager;

/// Numbers the descriptions of one meta context.
class IMetaIdProvider {
public:
    virtual ~IMetaIdProvider() = default;
    virtual MetaId Next() = 0;
};

class MetaIdProvider final : public IMetaIdProvider {
public:
    explicit MetaIdProvider(MetaId first = {}) : _nextInternalId(first.InternalId) {}
    MetaId Next() override { return {_nextInternalId++}; }

private:
    std::uint32_t _nextInternalId;
};

/// A new meta entity with the next id.
MetaEntity& CreateDescription(MetaContext& metaContext, IMetaIdProvider& metaIdProvider);
/// The same for a root, whose object the nested loaders then look into. `holder` is released after the load.
MetaEntity& CreateRootDescription(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, SceneObject& source,
                                  const ResourceHolder& holder = {});

/// Creates descriptions that stand by themselves.
class IMetaLoadRootsSystem {
public:
    virtual ~IMetaLoadRootsSystem() = default;
    virtual void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) = 0;
};

/// Creates or completes the descriptions that belong to a root. It sees every root once, and may create further ones.
class IMetaLoadNestedDataSystem {
public:
    virtual ~IMetaLoadNestedDataSystem() = default;
    virtual void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId,
                                MetaEntity& rootEntity, SceneObject& rootSource) = 0;
};

/// A component of a map that describes itself, such as a beacon.
class IMetaRootDescriptionProvider {
public:
    virtual ~IMetaRootDescriptionProvider() = default;
    virtual void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) = 0;
};

/// A component at or below a root's object that adds to the root's description.
class IMetaNestedDescriptionProvider {
public:
    virtual ~IMetaNestedDescriptionProvider() = default;
    virtual void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, SceneObject& rootSource,
                                   MetaId rootId) = 0;
};

/// Runs the loaders that a builder holds when this is made.
class MetaLoadSystem final : public IInitializeSystem, public IReleaseResourcesSystem {
public:
    MetaLoadSystem(Contexts& contexts, IMetaIdProvider& metaIdProvider, IResourceContextManager& resources,
                   const ClientGameBuilder& builder)
        : _contexts(contexts), _metaIdProvider(metaIdProvider), _resources(resources),
          _rootsSystems(builder.metaLoadRoots), _nestedDataSystems(builder.metaLoadNestedData) {}

    void Initialize() override;
    Routine ReleaseResources() override;

private:
    Contexts& _contexts;
    IMetaIdProvider& _metaIdProvider;
    IResourceContextManager& _resources;
    SystemSlot<IMetaLoadRootsSystem> _rootsSystems;
    SystemSlot<IMetaLoadNestedDataSystem> _nestedDataSystems;
    std::vector<ResourceHolder> _holders;
};

/// Describes every robot template.
class CharacterLoadMetaDataSystem final : public IMetaLoadRootsSystem {
public:
    CharacterLoadMetaDataSystem(Assets& assets, IResourceContextManager& resourceContextManager,
                                std::string resourcesContextName)
        : _assets(assets), _resourceContextManager(resourceContextManager),
          _resourcesContextName(std::move(resourcesContextName)) {}

    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override;

private:
    Assets& _assets;
    IResourceContextManager& _resourceContextManager;
    std::string _resourcesContextName;
};

namespace MetaClientModule {

/// Adds the two loaders that ask the description providers: those of the scene, and those of each root.
void Init(ClientGameBuilder& builder, const SceneWorld& world);

} // namespace MetaClientModule

} // namespace Qel::Lumo::Shared
