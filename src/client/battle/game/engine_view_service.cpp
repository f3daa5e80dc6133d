#include "client/battle/game/engine_view_service.h"

#include "base/fields.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "client/battle/combat_views/effects/vfx_view_controller.h"
#include "client/battle/combat_views/weapons/weapon_template_settings.h"
#include "client/battle/game/pool_view.h"
#include "client/core/utils/platform_helper.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resource_handles.h"
#include "shared/foundation/resources.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr int PoolCapacity = 1000;

std::string GetAssetPath(const ClientEntity& entity, const std::string& assetName) {
    if (entity.hasProjectile()) {
        return assetName;
    }
    if (entity.hasWeapon()) {
        return "Weapons/" + Text::ToLower(assetName);
    }
    if (entity.hasCharacter()) {
        return "Characters/" + Text::ToLower(assetName);
    }
    if (entity.hasAbility()) {
        return "Abilities/" + assetName;
    }
    if (entity.hasDamageZoneDescription()) {
        return "DamageZones/" + assetName;
    }
    if (entity.hasDropItem()) {
        return "DropItems/" + assetName;
    }
    return entity.isExplosion() ? "Explosions/" + assetName : assetName;
}

void SetObjectName(SceneObject& object, const ClientEntity& entity) {
    if (!object.Name().ends_with(CloneSuffix)) {
        return;
    }
    std::string text = entity.hasOwnerId() ? Format("actor_id={0},", entity.ownerId().Value) : "";
    if (entity.hasEntityIdentity()) {
        text += Format("entity_id={0}", entity.entityIdentity().value);
    }
    if (!text.empty()) {
        object.SetName(Format("{0}({1})", object.Name().substr(0, object.Name().size() - CloneSuffix.size()), text));
    }
}

/// Where a component is a `T`, found by the table of casts rather than by a cross cast through the classes' type
/// information, which costs some hundreds of instructions.
template <class T>
T* CastOf(SceneComponent& component) {
    return static_cast<T*>(ComponentCasts::OfThread().Cast(component, ComponentKind::Of<T>()));
}

template <class Part>
void ForEnabledParts(const SceneObject& root, auto act) {
    // Listed first, as a part may add or remove components while it is told; each is asked whether it is enabled as
    // its turn comes. A view's object holds a few parts, which need no list on the heap.
    using Found = std::pair<SceneComponent*, Part*>;
    std::array<Found, 16> few{};
    std::vector<Found> many;
    std::size_t count = 0;
    for (const auto& component : root.Components()) {
        if (Part* part = CastOf<Part>(*component)) {
            if (count < few.size()) {
                few[count] = {component.get(), part};
            } else {
                if (many.empty()) {
                    many.assign(few.begin(), few.end());
                }
                many.emplace_back(component.get(), part);
            }
            ++count;
        }
    }
    for (const auto& [component, part] : many.empty() ? std::span<const Found>(few).first(count) : many) {
        if (component->IsEnabled()) {
            act(*part);
        }
    }
}

void EmbedParts(const SceneObject& root, Contexts& contexts, ClientEntity& entity) {
    ForEnabledParts<IViewControllerPart>(root,
                                         [&](IViewControllerPart& part) { part.EmbedToEntity(contexts, entity); });
}

void DeactivateViewParts(const IViewController& view) {
    if (ClientEntity* entity = view.FindEntity()) {
        ForEnabledParts<IViewControllerPart>(view.Transform(),
                                             [&](IViewControllerPart& part) { part.DetachFromEntity(*entity); });
        ForEnabledParts<IViewControllerPartAfter>(
            view.Transform(), [&](IViewControllerPartAfter& part) { part.AfterDetachFromEntity(*entity); });
    }
}

} // namespace

void PrewarmConfig::Record::Describe(Fields& fields) {
    fields.Required("template", path);
    fields.Required("count", count);
}

void PrewarmConfig::Describe(Fields& fields) {
    fields("pcSettings", pcSettings);
    fields("mobileSettings", mobileSettings);
}

const std::vector<PrewarmConfig::Record>& PrewarmConfig::Settings() const {
    return PlatformHelper::IsMobilePlatform() ? mobileSettings : pcSettings;
}

/// On an instance that belongs to a pool.
class EngineViewService::PoolMember final : public SceneComponent {
public:
    /// The nodes of the object's own subtree, found at its first lease: a pooled view is leased again as it was.
    const std::shared_ptr<HierarchyLocator>& Locator() {
        if (!_locator) {
            _locator = HierarchyLocator::CreateFrom(Object());
        }
        return _locator;
    }

    std::string assetPath;
    bool isIdle = false;

private:
    std::shared_ptr<HierarchyLocator> _locator;
};

EngineViewService::EngineViewService(IResourceContextManager& resources, IProcessAggregatorsFactory& processAggregators,
                                     const Model::LumoGameConfig& gameConfig, TimeSpan poolsCleanupTimeout)
    : EngineBaseService(resources, ResourcesContextsMap::Battle, "Qel.Lumo.Client.EngineViewService"),
      _gameConfig(gameConfig), _poolsCleanupTimeout(poolsCleanupTimeout), _processes(processAggregators.Create()) {}

EngineViewService::~EngineViewService() {
    Dispose();
}

void EngineViewService::OnDispose() {
    _processes->UnInit();
    for (auto& [path, pool] : _pools) {
        pool.Dispose();
    }
    _pools.clear();
    for (const auto& [path, holder] : _templates) {
        ResourceContextManager().ReleaseAssetHolder(holder);
    }
    _templates.clear();
    for (const ResourceHolder& holder : _loads) {
        ResourceContextManager().ReleaseAssetHolder(holder);
    }
    _loads.clear();
    _groups.clear();
}

void EngineViewService::PrewarmPool(const std::string& assetPath, int count, const std::string& group) {
    if (LoadTemplate(assetPath).Find<IPoolView>() == nullptr) {
        throw LumoException(Format("Template cannot be pooled (asset_path={0})", assetPath));
    }
    std::vector<SceneObject*> instances;
    for (int i = 0; i < count; ++i) {
        instances.push_back(&Lease(assetPath, Vector3::Zero, Quaternion::Identity));
    }
    for (SceneObject* instance : instances) {
        AttachViewToGroup(*instance, group);
        Return(*instance, instance->Get<PoolMember>());
    }
}

IViewController& EngineViewService::CreateView(Contexts& contexts, ClientEntity& entity, SceneObject& object,
                                               const std::string& group) {
    auto& view = object.Get<IViewController>();
    SceneComponent& component = view.Component();
    if (CastOf<IPhysicsViewController>(component) != nullptr) {
        entity.isPhysics(true);
    }
    if (entity.hasPosition()) {
        object.SetPosition(entity.position().value);
        if (entity.hasDirection()) {
            object.LookAt(entity.position().value + entity.direction().value);
        }
    }
    object.SetActive(true);
    if (auto* initializer = CastOf<IResourceInitializer>(component)) {
        initializer->ResourceLoad();
    }
    TryAttachWeaponDescription(object, entity, contexts, _gameConfig);
    PrepareMetaDataSlaves(object, entity);
    auto* member = object.Find<PoolMember>();
    view.InitializeView(member != nullptr ? member->Locator() : HierarchyLocator::CreateFrom(object), contexts, entity);
    entity.AddView({view});
    AttachViewToGroup(object, group);
    EmbedParts(object, contexts, entity);
    return view;
}

IViewController& EngineViewService::CreateView(Contexts& contexts, ClientEntity& entity, const std::string& assetName,
                                               const std::string& group) {
    if (entity.hasView()) {
        return *entity.view().Controller;
    }
    const std::string path = GetAssetPath(entity, assetName);
    const SceneObject& original = LoadTemplate(path);
    if (original.Find<IViewController>() == nullptr) {
        throw LumoException(
            "Can't resolve generic view controller:\r\n" +
            LogUtils::DumpSignificantEntity(entity, contexts.client(), {"template=" + original.Name()}));
    }
    // It is made in its place, since a sound or a trail starts with its object.
    const Vector3 position = entity.hasPosition() ? entity.position().value : original.LocalPosition();
    SceneObject& object = CreateSceneObject(path, position, original.LocalRotation());
    SetObjectName(object, entity);
    return CreateView(contexts, entity, object, group);
}

Task<Handle<IViewController>> EngineViewService::CreateViewAsync(Contexts& contexts, ClientEntity& entity,
                                                                 std::string assetName, std::string group) {
    const TaskSource<Handle<IViewController>> result;
    if (entity.hasView()) {
        result.TrySetResult(entity.view().Controller);
    } else {
        _processes->Register(Load(contexts, entity, std::move(assetName), std::move(group), result));
    }
    return result.GetTask();
}

Routine EngineViewService::Load(Contexts& contexts, Ref<ClientEntity> entity, std::string assetName, std::string group,
                                TaskSource<Handle<IViewController>> result) {
    // The entity may be gone even before the routine's first step.
    if (const std::string path = entity ? GetAssetPath(*entity, assetName) : ""; entity && !_templates.contains(path)) {
        const auto load = LoadTemplateAsync(path);
        co_yield Wait(load);
        if (load.Status() == LoadingStatus::Failed) {
            result.TrySetException(std::make_exception_ptr(
                LumoException(Format("Can't load '{0}'. Loading operation failed.", assetName))));
            co_return;
        }
    }
    if (!entity) {
        result.TrySetCanceled();
        co_return;
    }
    try {
        result.TrySetResult(CreateView(contexts, *entity, assetName, group));
    } catch (const std::exception&) {
        result.TrySetException(std::current_exception());
    }
}

IViewController& EngineViewService::CreateVfx(Contexts& contexts, ClientEntity& entity, const std::string& effectName,
                                              Vector3 position, Vector3 direction, SceneObject* owner) {
    SceneObject& object = Lease(
        effectName, position, direction == Vector3::Zero ? Quaternion::Identity : Quaternion::LookRotation(direction));
    auto& view = object.Get<VfxViewController>();
    view.InitializeView(object.Get<PoolMember>().Locator(), contexts, entity);
    if (owner != nullptr) {
        view.SetVirtualParent(*owner);
    }
    EmbedParts(object, contexts, entity);
    object.SetActive(true);
    return view;
}

void EngineViewService::DestroyView(ClientEntity&, IViewController& view) {
    auto* member = view.Transform().Find<PoolMember>();
    if (member == nullptr) {
        DeactivateViewParts(view);
        view.DestroyView();
    } else if (!member->isIdle) {
        DeactivateViewParts(view);
        Return(view.Transform(), *member);
    }
}

void EngineViewService::CleanupPools() {
    for (auto& [path, pool] : _pools) {
        pool.CleanObsolete();
    }
}

const SceneObject& EngineViewService::LoadTemplate(const std::string& assetPath) {
    auto known = _templates.find(assetPath);
    if (known == _templates.end()) {
        try {
            known = _templates
                        .emplace(assetPath,
                                 ResourceContextManager().GetAsset<SceneObject>(assetPath, ResourcesContextName()))
                        .first;
        } catch (const std::exception&) {
            const std::string message = Format("Template not found (asset_path={0})", assetPath);
            Log().Error(std::current_exception(), "{0}", message);
            throw LumoException(message);
        }
    }
    return known->second.Value();
}

AsyncResourceRequestHandle<SceneObject> EngineViewService::LoadTemplateAsync(const std::string& assetPath) {
    auto load = ResourceContextManager().LoadAsset<SceneObject>(assetPath, ResourcesContextName());
    _loads.push_back(load);
    return load;
}

SceneObject& EngineViewService::CreateSceneObject(const std::string& assetPath, Vector3 position, Quaternion rotation) {
    const SceneObject& original = LoadTemplate(assetPath);
    return original.Find<IPoolView>() != nullptr ? Lease(assetPath, position, rotation)
                                                 : original.World().Instantiate(original, position, rotation);
}

SceneObject& EngineViewService::Lease(const std::string& assetPath, Vector3 position, Quaternion rotation) {
    const auto dispose = [](Ref<SceneObject>& idle) {
        if (idle) {
            idle->Get<IViewController>().DestroyView();
        }
    };
    const SceneObject& original = LoadTemplate(assetPath);
    Pool& pool = _pools.try_emplace(assetPath, PoolCapacity, _poolsCleanupTimeout, dispose).first->second;
    SceneObject* object = pool.Lease().GetOrElse({}).Get();
    if (object != nullptr) {
        object->SetPositionAndRotation(position, rotation);
        object->Get<PoolMember>().isIdle = false;
    } else {
        object = &original.World().Instantiate(original, position, rotation);
        object->Add<PoolMember>().assetPath = assetPath;
        // An effect needs no controller in its template.
        if (object->Find<IPoolView>() == nullptr) {
            object->Add<VfxViewController>();
        }
    }
    object->Get<IPoolView>().Restart();
    return *object;
}

void EngineViewService::Return(SceneObject& object, PoolMember& member) {
    member.isIdle = true;
    object.Get<IPoolView>().PrepareReturnToPool();
    object.SetActive(false);
    if (!_pools.at(member.assetPath).Return(Ref<SceneObject>(object))) {
        object.Get<IViewController>().DestroyView();
    }
}

void EngineViewService::PrepareMetaDataSlaves(const SceneObject& object, ClientEntity& entity) const {
    if (!entity.hasCharacter()) {
        return;
    }
    for (IMetaDataSlave* slave : object.FindAllInChildren<IMetaDataSlave>()) {
        try {
            slave->Prepare(_gameConfig, entity.character().id, entity);
        } catch (const std::exception&) {
            Log().Error(std::current_exception(), "Error on initialize meta slave.");
        }
    }
}

void EngineViewService::AttachViewToGroup(SceneObject& object, const std::string& group) {
    if (group.empty()) {
        return;
    }
    Ref<SceneObject>& parent = _groups[group];
    if (!parent) {
        parent = object.World().Create(group);
    }
    if (object.Parent() != parent.Get()) {
        object.SetParent(parent.Get());
    }
}

void PreWarmViewPoolSystem::Preload(EngineViewService& viewService, IResourceContextManager& resources) {
    const auto config = resources.GetAsset<PrewarmConfig>(PrewarmConfig::Path, ResourcesContextsMap::Battle);
    const ScopeExit release([&] { resources.ReleaseAssetHolder(config); });
    for (const auto& [asset, count] : config.Value().Settings()) {
        viewService.PrewarmPool(asset.path, count, "projectiles");
    }
}

} // namespace Qel::Lumo::Client
