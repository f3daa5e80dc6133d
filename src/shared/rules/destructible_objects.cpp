/*
 * Turns marked scene objects into things that weapons can destroy, on both the client and the
 * server. The client's load system describes the scene's objects as meta entities, and the server
 * spawns an entity with health from each description. The replicated entity comes back to the
 * client as a mirror, which the spawn system matches by name to a scene object and gives a client
 * twin. When the mirror is dead or gone, the destroy system sets off the explosion and removes
 * both view and twin. The object's name is the key that links all these steps.
 */
#include "shared/rules/destructible_objects.h"

#include "base/fields.h"
#include "base/ordered_map.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/destructible_object_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/simulation/spawn_system.h"
#include "shared/views/hierarchy.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.DestructibleObjects.DestructibleObjectClientModule");

/// How long an object's explosion is left to burn out.
constexpr float ExplosionSeconds = 4;

/// By name, so that every client finds the object that the room's entity stands for.
OrderedMap<std::string, DestructibleObjectView*> FindObjects(const SceneWorld& world) {
    OrderedMap<std::string, DestructibleObjectView*> objects;
    for (DestructibleObjectView* view : world.FindAll<DestructibleObjectView>()) {
        // On a duplicate name try_emplace leaves the map as it is, so the first object found keeps
        // the name and later ones get neither a description nor a twin.
        if (!objects.try_emplace(view->Object().Name(), view).second) {
            Log.Error("Destructible object name should be unique but duplicate was found (object_name={0})",
                      view->Object().Name());
        }
    }
    return objects;
}

/// Describes the objects as roots, so that the loaders of global events look at them too.
class DestructibleObjectClientLoadSystem final : public IMetaLoadRootsSystem {
public:
    explicit DestructibleObjectClientLoadSystem(const SceneWorld& world) : _world(world) {}

    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override {
        for (const auto& [name, view] : FindObjects(_world)) {
            MetaEntity& description = CreateRootDescription(contexts.meta(), metaIdProvider, view->Object());
            description.AddDestructibleObject({name, view->HitPoints()});
            // The center is already in world space, and the server copies it to its entity as the
            // position.
            description.AddPosition({view->Center()});
        }
    }

private:
    const SceneWorld& _world;
};

class DestructibleObjectServerSpawnSystem final : public MetaObjectServerSpawnSystemBase {
public:
    DestructibleObjectServerSpawnSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory)
        : MetaObjectServerSpawnSystemBase(contexts, identityFactory, MetaMatcher::DestructibleObject) {}

private:
    void CreateServerObject(const MetaEntity& meta, ServerEntity& object) override {
        const DestructibleObjectComponent& description = meta.destructibleObject();
        object.AddDestructibleObject(description);
        object.AddMetaRef({meta.metaId().value});
        // Health and its maximum start from the same number: an object described with 500 hit
        // points begins at 500 of 500.
        object.AddHealth({description.hitPoints});
        object.AddMaxHealth({description.hitPoints});
        // The position is optional in a description; without it the object still spawns, but has
        // no position on the server.
        if (meta.hasPosition()) {
            object.AddPosition(meta.position());
        }
        // The client's spawn system waits for both the object component and the identity, so these
        // two must be public for a twin to appear. Position is not published here, since a client
        // takes it from its own scene object.
        ReplicationUtils::AddReplication<DestructibleObjectComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<OwnerIdComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<EntityIdentityComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<HealthComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<MaxHealthComponent>(object, ReplicationKind::Public);
    }
};

/// A destroyed object stays in the room as a wreck, so that every client sees it dead, even one that joins later.
class DestructibleObjectServerDeathSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit DestructibleObjectServerDeathSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::DestructibleObject, ServerMatcher::Dead).Added()) {}

private:
    bool Filter(const ServerEntity& object) const override {
        return object.hasDestructibleObject() && object.hasDead();
    }

    void React(EntityBatch<ServerEntity> destroyed) override {
        for (ServerEntity& object : destroyed) {
            // Taking the destroy mark off is what keeps the wreck's entity in the room.
            if (object.hasDestroy()) {
                object.RemoveDestroy();
            }
            // The dead mark is published only now, on death. Clients rely on it: the destroy
            // system looks for it on the mirror, and the spawn system uses it to recognize a
            // wreck.
            ReplicationUtils::AddReplication<DeadComponent>(object, ReplicationKind::Public);
        }
    }
};

/// Ties each object of the room to its scene object, which then takes the hits.
class DestructibleObjectClientSpawnSystem final : public ReactiveSystem<ServerEntity> {
public:
    DestructibleObjectClientSpawnSystem(Contexts& contexts, const SceneWorld& world)
        : ReactiveSystem(contexts.server(), ServerMatcher::DestructibleObject.Added()), _contexts(contexts),
          _world(world) {}

private:
    bool Filter(const ServerEntity& mirror) const override {
        // The twin check keeps a mirror that triggers again from getting a second twin for the
        // same scene object.
        return mirror.hasDestructibleObject() && mirror.hasEntityIdentity() && FindTwin(mirror, _contexts) == nullptr;
    }

    void React(EntityBatch<ServerEntity> mirrors) override {
        // The scene is searched once for the whole batch, not once per mirror.
        const OrderedMap<std::string, DestructibleObjectView*> objects = FindObjects(_world);
        for (const ServerEntity& mirror : mirrors) {
            const std::string& id = mirror.destructibleObject().id;
            const auto found = objects.find(id);
            if (found == objects.end()) {
                Log.Error("Failed to find destructible object {0} in scene", id);
                // Without a scene object of that name no twin is made, and the rest of the batch
                // goes on.
                continue;
            }
            DestructibleObjectView& view = *found->second;
            if (mirror.hasDead()) {
                // Destroyed before this client came: nothing is left to blow up.
                view.DestroyView();
                // No twin is made for a wreck, so the destroy system, which goes through client
                // entities, never sets off an explosion for it.
                continue;
            }
            ClientEntity& twin = CreateTwin(mirror, _contexts);
            twin.AddDestructibleObject(mirror.destructibleObject());
            // Health that has not arrived with the mirror counts as 0 on the twin, and so does the
            // maximum.
            twin.AddHealth({mirror.hasHealth() ? mirror.health().value : 0});
            twin.AddMaxHealth({mirror.hasMaxHealth() ? mirror.maxHealth().value : 0});
            twin.AddPosition({view.Center()});
            twin.isPhysicalDamageAcceptor(true);
            // The twin has its health and position by the time the view is initialized with it,
            // and the view is attached to the twin last.
            view.InitializeView(HierarchyLocator::CreateFrom(view.Object()), _contexts, twin);
            twin.AddView({Handle<IViewController>(view)});
        }
    }

    Contexts& _contexts;
    const SceneWorld& _world;
};

/// An object whose entity the room has destroyed goes up in an explosion, and its scene object with it.
class DestructibleObjectClientDestroySystem final : public IExecuteSystem {
public:
    DestructibleObjectClientDestroySystem(Contexts& contexts, IViewService& viewService)
        : _contexts(contexts), _objects(contexts.client().GetGroup(ClientMatcher::DestructibleObject)),
          _viewService(viewService) {}

    void Execute() override {
        for (ClientEntity& object : _objects) {
            const ServerEntity* mirror = FindTwin(object, _contexts);
            // A missing mirror counts the same as a dead one, so an object also blows up when its
            // entity disappears from the client's world.
            if (mirror == nullptr || mirror->hasDead()) {
                // Collected first and destroyed in a second pass, because destroying an entity
                // takes it out of the group that this loop is walking.
                _destroyed.emplace_back(object);
            }
        }
        for (const Handle<ClientEntity>& object : _destroyed) {
            // A handle may have lost its entity by the time its turn comes, for instance through
            // the destruction of an earlier one.
            if (object) {
                Destroy(*object);
            }
        }
        _destroyed.clear();
    }

private:
    void Destroy(ClientEntity& object) {
        // A twin without a view controller skips the explosion and is simply destroyed.
        if (object.hasView() && object.view().Controller) {
            IViewController& view = *object.view().Controller;
            if (const auto* destructible = dynamic_cast<const DestructibleObjectView*>(&view);
                destructible != nullptr && !destructible->ExplosionName().empty()) {
                // The explosion is an entity of its own, so it outlives the object and is removed
                // by its own timer. It must be created before the view is destroyed below, since
                // its place and name are read from the view.
                ClientEntity& explosion = _contexts.client().CreateEntity();
                explosion.AddPosition({destructible->Center()});
                explosion.AddAsset({destructible->ExplosionName(), {}, false});
                explosion.isExplosion(true);
                DestroyCompanion::DestroyAfter(explosion, ExplosionSeconds);
            }
            _viewService.DestroyView(object, view);
        }
        // Destroying the twin last also takes it out of the group, so the next run does not blow
        // it up again.
        object.Destroy();
    }

    Contexts& _contexts;
    Group<ClientEntity>& _objects;
    IViewService& _viewService;
    // Empty between runs; kept as a member so that its memory is reused.
    std::vector<Handle<ClientEntity>> _destroyed;
};

} // namespace

void DestructibleObjectView::Describe(Fields& fields) {
    // The hit points must be given, while the center and the explosion may be left out.
    fields.Required("hitPoints", _hitPoints);
    fields("center", _center);
    fields("explosionTemplate", _explosionTemplate);
}

std::string DestructibleObjectView::ExplosionName() const {
    const std::string& path = _explosionTemplate.path;
    // Cuts off everything up to the first slash: "folder/sub/name" gives "sub/name". Without a
    // slash find returns npos, and adding 1 wraps it to 0, so the whole path is kept; an empty
    // path stays empty.
    return path.substr(path.find('/') + 1);
}

Vector3 DestructibleObjectView::Center() const {
    // The center is stored relative to the object, so it follows the object's place, rotation and
    // scale.
    return Object().TransformPoint(_center);
}

void DestructibleObjectClientModule::Init(Contexts& contexts, SceneWorld& world, IViewService& viewService,
                                          ClientGameBuilder& builder) {
    // Loading describes the objects from the same scene that the spawn system later searches by
    // name, so both must be given the same world.
    builder.AddLoadMetaSystem<DestructibleObjectClientLoadSystem>(world);
    builder.spawn.Add<DestructibleObjectClientSpawnSystem>(contexts, world);
    builder.spawn.Add<DestructibleObjectClientDestroySystem>(contexts, viewService);
}

void DestructibleObjectServerModule::Init(Contexts& contexts, IEntityIdentityFactory& identityFactory,
                                          ServerGamePipeline& pipeline) {
    pipeline.spawnRoots.Add<DestructibleObjectServerSpawnSystem>(contexts, identityFactory);
    // Runs among the reactions to death, where the destroy mark can be taken back.
    pipeline.onDead.Add<DestructibleObjectServerDeathSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
