/*
 * Makes the views of entities from templates, pools the instances that allow it, and keeps account
 * of each template holder until it is released. A view starts as a path chosen by the entity's
 * components; the template is loaded, an instance is made or leased, and CreateView ties it to the
 * entity and tells its parts. DestroyView leads back, either into the pool or to the end of the
 * object. All these ways share the tables of pools and held templates, and disposal goes through
 * both to let go of what is left.
 */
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

// The limit of each pool. A view that comes back to a full one is destroyed instead of kept.
constexpr int PoolCapacity = 1000;

// The first matching component decides, so a projectile that also has a weapon keeps its bare
// name. Only the names of weapons and characters are put in lower case: "Blade" becomes
// "Weapons/blade" for a weapon, but "Abilities/Blade" for an ability.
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
        // The clone suffix gives way to the ids: a clone of "Bolt" with owner 3 and entity id 7 is
        // named "Bolt(actor_id=3,entity_id=7)".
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
                // The 17th part moves the first sixteen to the heap, and from then on only the
                // vector is added to and read.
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

// Works in two passes, so that each enabled IViewControllerPart is detached before the first
// IViewControllerPartAfter is told. A view without an entity has nothing to detach from and is
// passed over.
void DeactivateViewParts(const IViewController& view) {
    if (ClientEntity* entity = view.FindEntity()) {
        ForEnabledParts<IViewControllerPart>(view.Transform(),
                                             [&](IViewControllerPart& part) { part.DetachFromEntity(*entity); });
        ForEnabledParts<IViewControllerPartAfter>(
            view.Transform(), [&](IViewControllerPartAfter& part) { part.AfterDetachFromEntity(*entity); });
    }
}

/// Where a view is made: at its entity, or where its template stands.
Vector3 StartPosition(const ClientEntity& entity, const SceneObject& original) {
    return entity.hasPosition() ? entity.position().value : original.LocalPosition();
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
    /// Taken when the instance was made, and given back when it is destroyed.
    ResourceHolder holder;
    /// In its pool, or destroyed: either way its parts are detached already.
    bool isIdle = false;

private:
    std::shared_ptr<HierarchyLocator> _locator;
};

EngineViewService::EngineViewService(IResourceContextManager& resources, IProcessAggregatorsFactory& processAggregators,
                                     const Model::LumoGameConfig& gameConfig, TimeSpan poolsCleanupTimeout)
    : EngineBaseService(resources, ResourcesContextsMap::Battle, "Qel.Lumo.Client.EngineViewService"),
      _gameConfig(gameConfig), _poolsCleanupTimeout(poolsCleanupTimeout), _processes(processAggregators.Create()) {}

// Disposes here because a base class destructor could no longer reach this class's OnDispose.
// After an earlier Dispose this does nothing.
EngineViewService::~EngineViewService() {
    Dispose();
}

void EngineViewService::OnDispose() {
    // Stops the pending loads first, so that none of them goes on to create a view while the
    // tables are being emptied.
    _processes->UnInit();
    for (auto& [path, pool] : _pools) {
        if (pool) {
            // Disposing a pool destroys its idle views, which release their holders through the
            // tables below. These must therefore still be filled at this point.
            pool->Dispose();
        }
    }
    _pools.clear();
    // The views still shown, and their entities, end with the battle.
    _watched.clear();
    // The table is emptied before the loop starts, so a Release that arrives in the meantime finds
    // nothing and no holder is given back twice.
    for (const auto& [id, held] : std::exchange(_held, {})) {
        ResourceContextManager().ReleaseAssetHolder(held.holder);
    }
    _heldTemplates.clear();
    _groups.clear();
}

void EngineViewService::PrewarmPool(const std::string& assetPath, int count, const std::string& group) {
    // Each instance takes a holder of its own.
    const auto handle = LoadTemplate(assetPath);
    const ScopeExit release([&] { Release(handle); });
    const SceneObject& original = handle.Value();
    Pool* pool = PoolOf(assetPath, original);
    if (pool == nullptr) {
        throw LumoException(Format("Template cannot be pooled (asset_path={0})", assetPath));
    }
    // All instances are leased before the first is returned. Returning each one inside the loop
    // would let the next lease pick it up again, and a count of 3 would leave one instance in the
    // pool instead of three. Instances that were idle already count towards the number.
    std::vector<SceneObject*> instances;
    for (int i = 0; i < count; ++i) {
        SceneObject& instance = Lease(*pool, assetPath, original, Vector3::Zero, Quaternion::Identity);
        AttachViewToGroup(instance, group);
        instances.push_back(&instance);
    }
    for (SceneObject* instance : instances) {
        ReturnToPool(instance->Get<IViewController>(), instance->Get<PoolMember>());
    }
}

// Ties an object that already stands in the scene to the entity. The object must carry an
// IViewController. Position, facing and resources are set before the view is initialized, so that
// the view finds them in place.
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
            // LookAt takes a point, not a direction, so the direction is added to the position:
            // from (1, 0, 0) with direction (0, 0, 1) the object looks at (1, 0, 1).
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
    // A pooled object uses the locator it keeps from its first lease; any other has its subtree
    // searched here.
    view.InitializeView(member != nullptr ? member->Locator() : HierarchyLocator::CreateFrom(object), contexts, entity);
    entity.AddView({view});
    AttachViewToGroup(object, group);
    // Comes last, so that the parts meet an initialized view which the entity already carries.
    EmbedParts(object, contexts, entity);
    return view;
}

IViewController& EngineViewService::CreateView(Contexts& contexts, ClientEntity& entity, const std::string& assetName,
                                               const std::string& group) {
    // An entity has one view at a time: a second request returns the first view, whatever asset it
    // names.
    if (entity.hasView()) {
        return *entity.view().Controller;
    }
    const std::string path = GetAssetPath(entity, assetName);
    const auto handle = LoadTemplate(contexts, entity, path);
    const SceneObject& original = handle.Value();
    // It is made in its place, since a sound or a trail starts with its object.
    SceneObject& object =
        CreateSceneObject(path, original, handle, StartPosition(entity, original), original.LocalRotation());
    // From here the entity owns the holder, and it is released when the entity goes. Before this
    // point a failed instantiation releases it inside CreateSceneObject, so nothing needs to be
    // released here.
    KeepTemplate(contexts, entity, handle);
    SetObjectName(object, entity);
    return CreateView(contexts, entity, object, group);
}

// The task is complete at once if the entity has a view already; otherwise a routine registered
// with the processes completes it. The names are taken by value because the routine outlives this
// call. The contexts are kept by reference and must last until the load is over.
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
    if (!entity) {
        result.TrySetCanceled();
        co_return;
    }
    const std::string path = GetAssetPath(*entity, assetName);
    AsyncResourceRequestHandle<SceneObject> load;
    try {
        load = LoadTemplateAsync(path);
    } catch (const std::exception&) {
        result.TrySetException(std::current_exception());
        co_return;
    }
    // Other code runs during this wait, which is why the state of the entity is checked again
    // afterwards.
    co_yield Wait(load);
    // Meanwhile the entity may have gone, or have been given a view another way.
    if (load.Status() == LoadingStatus::Failed || !entity || entity->hasView()) {
        // No view will take this holder over, so it is given back before the outcome is reported.
        Release(load);
        // The order matters: a failed load is reported even if the entity has gone as well, and
        // the entity is only read once it is known to be there.
        if (load.Status() == LoadingStatus::Failed) {
            result.TrySetException(std::make_exception_ptr(
                LumoException(Format("Can't load '{0}'. Loading operation failed.", assetName))));
        } else if (!entity) {
            result.TrySetCanceled();
        } else {
            result.TrySetResult(entity->view().Controller);
        }
        co_return;
    }
    try {
        const SceneObject& original = load.Value();
        SceneObject& object =
            CreateSceneObject(path, original, load, StartPosition(*entity, original), original.LocalRotation());
        KeepTemplate(contexts, *entity, load);
        SetObjectName(object, *entity);
        // An error in here reaches the caller through the task. If the template was already handed
        // to the entity, its holder stays there until the entity goes or gets another.
        result.TrySetResult(CreateView(contexts, *entity, object, group));
    } catch (const std::exception&) {
        result.TrySetException(std::current_exception());
    }
}

IViewController& EngineViewService::CreateVfx(Contexts& contexts, ClientEntity& entity, const std::string& effectName,
                                              Vector3 position, Vector3 direction, SceneObject* owner) {
    // This overload does not ask for a view controller in the template, since Lease adds one to an
    // instance that has no IPoolView.
    const auto handle = LoadTemplate(effectName);
    KeepTemplate(contexts, entity, handle);
    // Effects are always pooled, whether or not their template says so.
    Pool* pool = PoolOf(effectName, handle.Value());
    // PoolOf gives null for a template without an IPoolView, and MakePool then puts a real pool in
    // its place, which later calls find. A direction shorter than 1e-5, whose squared length is
    // below 1e-10, is too short to look along, so the effect keeps the identity rotation.
    SceneObject& object =
        Lease(pool != nullptr ? *pool : MakePool(effectName), effectName, handle.Value(), position,
              LengthSquared(direction) < 1e-10F ? Quaternion::Identity : Quaternion::LookRotation(direction));
    auto& view = object.Get<VfxViewController>();
    view.InitializeView(object.Get<PoolMember>().Locator(), contexts, entity);
    if (owner != nullptr) {
        view.SetVirtualParent(*owner);
    }
    EmbedParts(object, contexts, entity);
    // Activated only after the view is initialized and its parts are embedded. An instance from
    // the pool was switched off when it was returned, so without this it would stay hidden.
    object.SetActive(true);
    return view;
}

void EngineViewService::DestroyView(ClientEntity& entity, IViewController& view) {
    if (auto* member = view.Transform().Find<PoolMember>()) {
        // The entity keeps its holder, until it goes or is given another view.
        if (!member->isIdle) {
            // Skipped for a view that is idle already, so destroying it twice does not put the
            // same object into the pool twice.
            ReturnToPool(view, *member);
        }
        return;
    }
    ResourceHolder holder;
    if (entity.hasResourceHolder()) {
        holder = entity.resourceHolder().holder;
        // The holder is taken off the entity before the view is destroyed, so the entity's own end
        // does not find it again.
        entity.RemoveResourceHolder();
    }
    DestroyViewInternal(std::move(holder), view);
}

void EngineViewService::CleanupPools() {
    for (auto entry = _pools.begin(); entry != _pools.end();) {
        // A template without a pool is looked at again on its next use; one whose pool let its views go gets a new
        // pool then, and is given back meanwhile by the holders of those views.
        const bool drops = !entry->second || entry->second->CleanObsolete();
        // Erasing gives the next entry, so the loop itself never steps on from one that was
        // removed.
        entry = drops ? _pools.erase(entry) : std::next(entry);
    }
}

ResourceRequestHandle<SceneObject> EngineViewService::LoadTemplate(const std::string& assetPath) {
    ResourceRequestHandle<SceneObject> handle;
    try {
        handle = ResourceContextManager().GetAsset<SceneObject>(assetPath, ResourcesContextName());
    } catch (const std::exception&) {
        const std::string message = Format("Template not found (asset_path={0})", assetPath);
        Log().Error(std::current_exception(), "{0}", message);
        throw LumoException(message);
    }
    // Each successful load is entered as a holder of its own, even for the same path, so each call
    // needs its own Release or an owner that takes the handle over.
    Remember(assetPath, handle);
    return handle;
}

ResourceRequestHandle<SceneObject> EngineViewService::LoadTemplate(Contexts& contexts, const ClientEntity& entity,
                                                                   const std::string& assetPath) {
    auto handle = LoadTemplate(assetPath);
    if (handle.Value().Find<IViewController>() == nullptr) {
        Release(handle);
        throw LumoException(
            "Can't resolve generic view controller:\r\n" +
            LogUtils::DumpSignificantEntity(entity, contexts.client(), {"template=" + handle.Value().Name()}));
    }
    return handle;
}

AsyncResourceRequestHandle<SceneObject> EngineViewService::LoadTemplateAsync(const std::string& assetPath) {
    auto load = ResourceContextManager().LoadAsset<SceneObject>(assetPath, ResourcesContextName());
    // Entered before the load has finished, so that Release and disposal also find a load that
    // fails or is no longer wanted.
    Remember(assetPath, load);
    return load;
}

// An entry in the table has three states: missing means the template has not been looked at, empty
// means it was found unfit for pooling, and filled means there is a pool. The empty entry saves
// searching the template again until CleanupPools removes it.
EngineViewService::Pool* EngineViewService::PoolOf(const std::string& assetPath, const SceneObject& original) {
    auto known = _pools.find(assetPath);
    if (known == _pools.end()) {
        if (original.Find<IPoolView>() != nullptr) {
            return &MakePool(assetPath);
        }
        known = _pools.try_emplace(assetPath).first;
    }
    return known->second ? &*known->second : nullptr;
}

EngineViewService::Pool& EngineViewService::MakePool(const std::string& assetPath) {
    const auto dispose = [this](Ref<SceneObject>& idle) {
        // One that was destroyed with its scene left its holder to the service's end.
        if (!idle) {
            return;
        }
        try {
            DestroyViewInternal(idle->Get<PoolMember>().holder, idle->Get<IViewController>());
        } catch (const std::exception&) {
            // The error is logged and goes no further, so that one failing view does not keep the
            // pool from disposing of the others.
            Log().Error(std::current_exception(), "Unexpected error on destroy of a pooled view (view={0})",
                        idle->Name());
        }
    };
    // Assigns rather than only inserts, since an effect's path may already have the empty entry
    // left by PoolOf.
    return _pools.insert_or_assign(assetPath, Pool(PoolCapacity, _poolsCleanupTimeout, dispose)).first->second.value();
}

// On failure the caller's holder is released here, so the caller must not release it again. On
// success it stays with the caller, and a pooled instance has a second holder of its own.
SceneObject& EngineViewService::CreateSceneObject(const std::string& assetPath, const SceneObject& original,
                                                  const ResourceHolder& holder, Vector3 position, Quaternion rotation) {
    Pool* pool = PoolOf(assetPath, original);
    try {
        return pool != nullptr ? Lease(*pool, assetPath, original, position, rotation)
                               : original.World().Instantiate(original, position, rotation);
    } catch (const std::exception&) {
        Release(holder);
        throw;
    }
}

SceneObject& EngineViewService::Lease(Pool& pool, const std::string& assetPath, const SceneObject& original,
                                      Vector3 position, Quaternion rotation) {
    // Null means either that nothing was idle or that the idle object has been destroyed since. A
    // new instance is made in both cases.
    SceneObject* object = pool.Lease().GetOrElse({}).Get();
    if (object != nullptr) {
        object->SetPositionAndRotation(position, rotation);
        object->Get<PoolMember>().isIdle = false;
    } else {
        // An instance outlives the view that it was made for, so it holds its template by itself.
        const auto own = LoadTemplate(assetPath);
        try {
            object = &original.World().Instantiate(original, position, rotation);
        } catch (const std::exception&) {
            // No PoolMember has taken the holder yet, so it would stay in the tables until
            // disposal without this.
            Release(own);
            throw;
        }
        auto& member = object->Add<PoolMember>();
        member.assetPath = assetPath;
        member.holder = own;
        // An effect needs no controller in its template.
        if (object->Find<IPoolView>() == nullptr) {
            object->Add<VfxViewController>();
        }
    }
    // Needed for new and reused instances alike, and paired with PrepareReturnToPool. The object
    // is not activated here; that is left to the callers that show it.
    object->Get<IPoolView>().Restart();
    return *object;
}

bool EngineViewService::ReturnToPool(IViewController& view, PoolMember& member) {
    // A leased instance relies on its pool still being in the table: both at and value throw if it
    // is not.
    Pool& pool = _pools.at(member.assetPath).value();
    SceneObject& object = view.Transform();
    if (pool.IsFull()) {
        // Refused, but counted back all the same, so that the pool is still cleaned once its views are all back.
        static_cast<void>(pool.Return(Ref<SceneObject>(object)));
        DestroyViewInternal(member.holder, view);
        return false;
    }
    // Parts are detached while the object is still active. The idle mark set next keeps a later
    // destruction of the pooled view from detaching them a second time.
    DeactivateViewParts(view);
    member.isIdle = true;
    object.Get<IPoolView>().PrepareReturnToPool();
    object.SetActive(false);
    static_cast<void>(pool.Return(Ref<SceneObject>(object)));
    return true;
}

// The holder is taken by value because callers pass the member's own, which is cleared below
// before the release.
void EngineViewService::DestroyViewInternal(ResourceHolder holder, IViewController& view) {
    auto* member = view.Transform().Find<PoolMember>();
    // The exchange marks a pooled view as idle and tells whether it was so before, so the parts of
    // a view are detached once, whether it ends in use or in its pool.
    if (member == nullptr || !std::exchange(member->isIdle, true)) {
        DeactivateViewParts(view);
    }
    if (member != nullptr) {
        member->holder = {};
    }
    Release(holder);
    // Comes last, since the steps above still need the view and its object.
    view.DestroyView();
}

void EngineViewService::KeepTemplate(Contexts& contexts, ClientEntity& entity, const ResourceHolder& holder) {
    const ClientContext* client = &contexts.client();
    if (std::ranges::find(_watched, client, &decltype(_watched)::value_type::first) == _watched.end()) {
        // One subscription for each client context, made when its first entity is given a
        // template. It is what releases the holders of entities that go without DestroyView.
        _watched.emplace_back(client, contexts.client().OnEntityWillBeDestroyed.Subscribe(
                                          {this, &EngineViewService::HandleEntityDestroyed}));
    }
    if (entity.hasResourceHolder()) {
        // An entity keeps one holder, so the earlier one has to be released before it is replaced,
        // or it would stay held until disposal.
        Release(entity.resourceHolder().holder);
    }
    entity.ReplaceResourceHolder({&ResourceContextManager(), holder});
}

void EngineViewService::PrepareMetaDataSlaves(const SceneObject& object, ClientEntity& entity) const {
    if (!entity.hasCharacter()) {
        return;
    }
    for (IMetaDataSlave* slave : object.FindAllInChildren<IMetaDataSlave>()) {
        try {
            slave->Prepare(_gameConfig, entity.character().id, entity);
        } catch (const std::exception&) {
            // Each slave is guarded by itself: if one fails, the error is logged and the others
            // are still prepared.
            Log().Error(std::current_exception(), "Error on initialize meta slave.");
        }
    }
}

void EngineViewService::AttachViewToGroup(SceneObject& object, const std::string& group) {
    if (group.empty()) {
        return;
    }
    // The first use of a group adds an empty reference. That case and a group object that was
    // destroyed are handled alike, by creating the object anew.
    Ref<SceneObject>& parent = _groups[group];
    if (!parent) {
        parent = object.World().Create(group);
    }
    if (object.Parent() != parent.Get()) {
        object.SetParent(parent.Get());
    }
}

void EngineViewService::Remember(const std::string& assetPath, const ResourceHolder& holder) {
    const auto counted = _heldTemplates.try_emplace(assetPath, 0).first;
    ++counted->second;
    // The entry keeps its place in the count table, so that Release can lower the count without a
    // search. That table must therefore be of a kind whose iterators stay valid when others are
    // added. Three loads of one path give three entries here and a count of 3 there.
    _held.emplace(holder.Id(), Held{holder, counted});
}

void EngineViewService::Release(const ResourceHolder& holder) {
    const auto held = _held.find(holder.Id());
    // A holder that is unknown or already released is ignored, so the ways by which a view and its
    // entity end may both ask for it.
    if (held == _held.end()) {
        return;
    }
    if (--held->second.counted->second == 0) {
        _heldTemplates.erase(held->second.counted);
    }
    // Moved out first, because erasing the entry would destroy it. Both tables are up to date by
    // the time the manager is called.
    const ResourceHolder released = std::move(held->second.holder);
    _held.erase(held);
    ResourceContextManager().ReleaseAssetHolder(released);
}

// Runs for each watched context's entities as they are about to go. A pooled instance is not
// affected, as it keeps its template loaded with its own holder.
void EngineViewService::HandleEntityDestroyed(ClientEntity& entity) {
    if (entity.hasResourceHolder()) {
        Release(entity.resourceHolder().holder);
    }
}

void PreWarmViewPoolSystem::Preload(EngineViewService& viewService, IResourceContextManager& resources) {
    const auto config = resources.GetAsset<PrewarmConfig>(PrewarmConfig::Path, ResourcesContextsMap::Battle);
    // The settings are needed only while the pools are filled, and are given back even if a
    // template cannot be loaded or pooled. Such an error ends the loop, so the records after it
    // are not prewarmed.
    const ScopeExit release([&] { resources.ReleaseAssetHolder(config); });
    for (const auto& [asset, count] : config.Value().Settings()) {
        viewService.PrewarmPool(asset.path, count, "projectiles");
    }
}

} // namespace Qel::Lumo::Client
