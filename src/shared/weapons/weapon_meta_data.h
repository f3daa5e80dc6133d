#pragma once

#include <string>
#include <vector>

#include "ecs_world/fwd.h"
#include "platform/scene/scene_component.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Shared {

/// Marks the template of a weapon that fires at several targets at once.
class WeaponMultipleTargets final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    int targetsCount = 5;
};

/// A component on the root of a template that has weapons built in.
class IWeaponMetaDataProvider {
public:
    virtual ~IWeaponMetaDataProvider() = default;

    /// Their templates by slot; an empty one leaves its slot free.
    virtual const std::vector<Ref<SceneObject>>& Weapons() const = 0;
};

/// Describes the weapons that other templates have built in and, with `loadRoots`, every weapon template.
class WeaponLoadMetaDataSystem final : public IMetaLoadRootsSystem, public IMetaLoadNestedDataSystem {
public:
    WeaponLoadMetaDataSystem(Assets& assets, IResourceContextManager& resources, std::string resourcesContextName,
                             bool loadRoots)
        : _assets(assets), _resources(resources), _resourcesContextName(std::move(resourcesContextName)),
          _loadRoots(loadRoots) {}

    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override;
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;

private:
    Assets& _assets;
    IResourceContextManager& _resources;
    std::string _resourcesContextName;
    bool _loadRoots;
};

} // namespace Qel::Lumo::Shared
