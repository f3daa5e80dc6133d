#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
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

/// Makes the views of one battle from templates. Effects, and views whose controller is an `IPoolView`, are used again.
///
/// A template stays loaded only while something holds it: each entity that was given a view keeps a holder of its own
/// in its `ResourceHolder` component, until its view is destroyed or the entity goes, and each pooled instance keeps
/// another, until its pool lets it go. A pool lets go of its views once all are back and none came back for the
/// clean-up time-out, and is then dropped. Every holder is given back once; whatever is still held when the service is
/// disposed is given back then.
class EngineViewService final : public EngineBaseService, public IViewService {
public:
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

    /// The templates that it keeps loaded now.
    std::size_t TemplatesHeld() const { return _heldTemplates.size(); }

private:
    using Pool = ObjectsPool<Ref<SceneObject>>;
    class PoolMember;
    /// A holder that the service has taken and not given back, with the count of its template.
    struct Held {
        ResourceHolder holder;
        std::map<std::string, int>::iterator counted;
    };

    /// Lets go of every pool, and gives back every holder that is still held.
    void OnDispose() override;

    ResourceRequestHandle<SceneObject> LoadTemplate(const std::string& assetPath);
    /// Refuses a template whose root carries no view controller.
    ResourceRequestHandle<SceneObject> LoadTemplate(Contexts& contexts, const ClientEntity& entity,
                                                    const std::string& assetPath);
    AsyncResourceRequestHandle<SceneObject> LoadTemplateAsync(const std::string& assetPath);
    Routine Load(Contexts& contexts, Ref<ClientEntity> entity, std::string assetName, std::string group,
                 TaskSource<Handle<IViewController>> result);
    /// The pool of the template, made at its first use, or null when its views are not pooled.
    Pool* PoolOf(const std::string& assetPath, const SceneObject& original);
    Pool& MakePool(const std::string& assetPath);
    /// An instance of the template: from its pool when its views are pooled, else a new one.
    SceneObject& CreateSceneObject(const std::string& assetPath, const SceneObject& original,
                                   const ResourceHolder& holder, Vector3 position, Quaternion rotation);
    /// An idle instance, which is inactive, or a new one with a holder of its own.
    SceneObject& Lease(Pool& pool, const std::string& assetPath, const SceneObject& original, Vector3 position,
                       Quaternion rotation);
    /// False when the pool is full, and the view was destroyed instead.
    bool ReturnToPool(IViewController& view, PoolMember& member);
    /// Detaches the view's parts, gives back the holder and destroys the view.
    void DestroyViewInternal(ResourceHolder holder, IViewController& view);
    /// Puts the holder on the entity, in place of one left there by a pooled view that went back.
    void KeepTemplate(Contexts& contexts, ClientEntity& entity, const ResourceHolder& holder);
    void PrepareMetaDataSlaves(const SceneObject& object, ClientEntity& entity) const;
    void AttachViewToGroup(SceneObject& object, const std::string& group);

    void Remember(const std::string& assetPath, const ResourceHolder& holder);
    /// Does nothing for a holder that was given back already.
    void Release(const ResourceHolder& holder);
    void HandleEntityDestroyed(ClientEntity& entity);

    const Model::LumoGameConfig& _gameConfig;
    TimeSpan _poolsCleanupTimeout;
    /// By template path; a template whose views are not pooled has an empty entry until the next clean-up.
    std::map<std::string, std::optional<Pool>> _pools;
    std::map<std::string, Ref<SceneObject>> _groups;
    /// By the holder's id, which grows with each request: they are given back in the order they were taken.
    std::map<int, Held> _held;
    std::map<std::string, int> _heldTemplates;
    /// The contexts whose entities carry holders, which are given back as the entities go. One, in a battle.
    std::vector<std::pair<const ClientContext*, Subscription>> _watched;
    std::unique_ptr<IProcessAggregator> _processes;
};

/// Fills the battle's pools before it starts, so that its first shots make no views.
namespace PreWarmViewPoolSystem {

/// The pools that the battle's `PrewarmConfig` names, all under the group "projectiles".
void Preload(EngineViewService& viewService, IResourceContextManager& resources);

} // namespace PreWarmViewPoolSystem

} // namespace Qel::Lumo::Client
