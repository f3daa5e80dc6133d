#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "client/battle/game/engine_base_service.h"
#include "platform/assets/asset_fields.h"
#include "shared/foundation/pools.h"
#include "shared/foundation/resource_handles.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
class IProcessAggregator;
class IProcessAggregatorsFactory;
class IResourceContextManager;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// The pools that are filled before a battle starts.
struct PrewarmConfig final : ContentRecord {
    static inline const std::string Path = "ResourceSystem/CachingConfigs/PrewarmConfig";

    struct Record {
        void Describe(Fields& fields);

        AssetPath path;
        int count = 0;
    };

    void Describe(Fields& fields) override;
    const std::vector<Record>& Settings() const;

    std::vector<Record> pcSettings;
    std::vector<Record> mobileSettings;
};

/// Makes the views of one battle from templates, which it keeps loaded until the battle ends. Effects, and views whose
/// controller is an `IPoolView`, are used again.
class EngineViewService final : public EngineBaseService, public IViewService {
public:
    /// A pool lets go of its views once none was used for `poolsCleanupTimeout`.
    EngineViewService(IResourceContextManager& resources, IProcessAggregatorsFactory& processAggregators,
                      const Model::LumoGameConfig& gameConfig,
                      TimeSpan poolsCleanupTimeout = TimeSpan::FromSeconds(120));
    ~EngineViewService() override;

    /// Makes `count` idle views of the template in its pool, parented under `group` when one is given.
    void PrewarmPool(const std::string& assetPath, int count, const std::string& group);

    IViewController& CreateView(Contexts& contexts, ClientEntity& entity, SceneObject& object,
                                const std::string& group = {}) override;
    IViewController& CreateView(Contexts& contexts, ClientEntity& entity, const std::string& assetName,
                                const std::string& group = {}) override;
    Task<Handle<IViewController>> CreateViewAsync(Contexts& contexts, ClientEntity& entity, std::string assetName,
                                                  std::string group = {}) override;
    IViewController& CreateVfx(Contexts& contexts, ClientEntity& entity, const std::string& effectName,
                               Vector3 position, Vector3 direction, SceneObject* owner) override;
    void DestroyView(ClientEntity& entity, IViewController& view) override;
    void CleanupPools() override;

    /// The templates that it keeps loaded.
    std::size_t TemplatesHeld() const { return _templates.size(); }

private:
    /// Lets go of every pool and template.
    void OnDispose() override;

    using Pool = ObjectsPool<Ref<SceneObject>>;
    class PoolMember;

    const SceneObject& LoadTemplate(const std::string& assetPath);
    /// Starts loading a template, which then stays loaded as long as the service.
    AsyncResourceRequestHandle<SceneObject> LoadTemplateAsync(const std::string& assetPath);
    /// An instance of the template: from its pool when its views are pooled, else a new one.
    SceneObject& CreateSceneObject(const std::string& assetPath, Vector3 position, Quaternion rotation);
    Routine Load(Contexts& contexts, Ref<ClientEntity> entity, std::string assetName, std::string group,
                 TaskSource<Handle<IViewController>> result);
    /// An idle instance, which is inactive, or a new one.
    SceneObject& Lease(const std::string& assetPath, Vector3 position, Quaternion rotation);
    void Return(SceneObject& object, PoolMember& member);
    void PrepareMetaDataSlaves(const SceneObject& object, ClientEntity& entity) const;
    void AttachViewToGroup(SceneObject& object, const std::string& group);

    const Model::LumoGameConfig& _gameConfig;
    TimeSpan _poolsCleanupTimeout;
    std::map<std::string, ResourceRequestHandle<SceneObject>> _templates;
    std::map<std::string, Pool> _pools;
    std::map<std::string, Ref<SceneObject>> _groups;
    std::vector<ResourceHolder> _loads;
    std::unique_ptr<IProcessAggregator> _processes;
};

/// Fills the battle's pools before it starts, so that its first shots make no views.
namespace PreWarmViewPoolSystem {

/// The pools that the battle's `PrewarmConfig` names, all under the group "projectiles".
void Preload(EngineViewService& viewService, IResourceContextManager& resources);

} // namespace PreWarmViewPoolSystem

} // namespace Qel::Lumo::Client
