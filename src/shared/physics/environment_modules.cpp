/*
 * Brings the map's moving and switchable objects into the game on both sides. At load the client
 * describes the moving objects it finds in the scene as meta entities, and the server's spawn
 * systems make replicated entities from such descriptions. When those appear among the client's
 * mirrors, the client spawn systems create twins and tie them to scene objects by name. From then
 * on the server advances the clocks of active objects and turns commands from clients into new
 * animator states. The modules at the end register the systems.
 */
#include "shared/physics/environment_modules.h"

#include "base/ordered_map.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/message_handlers.h"
#include "shared/physics/animatable_objects.h"
#include "shared/physics/dynamic_environment.h"
#include "shared/physics/environment_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/spawn_system.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger EnvironmentLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Environment.EnvironmentClientModule");
const Logger CommandLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Animation.AnimatableObjectCommandServerSystem");

// Indexes the scene's moving objects by name, the key that links a server entity to its scene
// object. If two share a name, the first one found keeps it and the other is logged and left out,
// so it gets neither a description nor a twin.
OrderedMap<std::string, DynamicEnvironmentObject*> FindDynamicObjects(const SceneWorld& world) {
    OrderedMap<std::string, DynamicEnvironmentObject*> objects;
    for (DynamicEnvironmentObject* object : world.FindAll<DynamicEnvironmentObject>()) {
        const std::string& name = object->Object().Name();
        if (!objects.try_emplace(name, object).second) {
            EnvironmentLog.Error(
                "Dynamic environment object name should be unique but duplicate was found (dynamic_object_name={0})",
                name);
        }
    }
    return objects;
}

class DynamicEnvironmentClientLoadSystem final : public IMetaLoadRootsSystem {
public:
    explicit DynamicEnvironmentClientLoadSystem(const SceneWorld& world) : _world(world) {}

    // Records the name and the settings made in the scene, so the server can spawn the object from
    // the description without reaching for the scene itself.
    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override {
        for (const auto& [name, object] : FindDynamicObjects(_world)) {
            CreateDescription(contexts.meta(), metaIdProvider)
                .AddDynamicEnvironment({name, object->timeScale, object->active});
        }
    }

private:
    const SceneWorld& _world;
};

// Makes a server entity for a described moving object. The base class picks the descriptions by
// the matcher passed to it and calls CreateServerObject for them.
class DynamicEnvironmentServerSpawnSystem final : public MetaObjectServerSpawnSystemBase {
public:
    DynamicEnvironmentServerSpawnSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory)
        : MetaObjectServerSpawnSystemBase(contexts, identityFactory, MetaMatcher::DynamicEnvironment) {}

private:
    void CreateServerObject(const MetaEntity& meta, ServerEntity& object) override {
        object.AddDynamicEnvironment(meta.dynamicEnvironment());
        // The active flag decides whether the update system's group includes the object. One that
        // starts inactive keeps its clock at 0 until something sets the flag.
        object.isActive(meta.dynamicEnvironment().activeOnStart);
        object.AddDynamicEnvironmentObjectTime({});
        ReplicationUtils::AddReplication<DynamicEnvironmentComponent>(object, ReplicationKind::Public);
    }
};

// Runs the clocks of the active objects. A frame of 0.02 s with a time scale of 2 adds 0.04 s, and
// an object that is switched off keeps its time and goes on from there. The clock is not wrapped
// at the clip's length, as DynamicEnvironmentObject::Move takes the remainder itself.
class DynamicEnvironmentServerUpdateSystem final : public IExecuteSystem {
public:
    DynamicEnvironmentServerUpdateSystem(Contexts& contexts, const ITimeService& time)
        : _moving(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::DynamicEnvironment, ServerMatcher::Active))),
          _time(time) {}

    void Execute() override {
        for (ServerEntity& object : _moving) {
            object.dynamicEnvironmentObjectTime().time +=
                _time.TimeSinceLastFrameSeconds() * object.dynamicEnvironment().timeScale;
        }
    }

private:
    Group<ServerEntity>& _moving;
    const ITimeService& _time;
};

// Reacts when a mirror gains the dynamic environment component, and connects it to the object of
// that name in the client's own scene.
class DynamicEnvironmentClientSpawnSystem final : public ReactiveSystem<ServerEntity> {
public:
    DynamicEnvironmentClientSpawnSystem(Contexts& contexts, const SceneWorld& world, IViewService& viewService)
        : ReactiveSystem(contexts.server(), ServerMatcher::DynamicEnvironment.Added()), _contexts(contexts),
          _world(world), _viewService(viewService) {}

private:
    // The component may be gone again by the time the batch is handled, and React reads it without
    // a check. A mirror that already has a twin is skipped, so it is not bound twice.
    bool Filter(const ServerEntity& mirror) const override {
        return mirror.hasDynamicEnvironment() && !FindTwin(mirror, _contexts);
    }

    void React(EntityBatch<ServerEntity> mirrors) override {
        // The scene is searched once for the whole batch, not for each mirror.
        const auto objects = FindDynamicObjects(_world);
        for (const auto& [name, object] : objects) {
            EnvironmentLog.Info("Found dynamic environment object: '{0}'", name);
        }
        for (const ServerEntity& mirror : mirrors) {
            // A name that is not in the scene leaves the mirror without a twin. Nothing here tries
            // again unless the component is added anew.
            if (const auto object = FindBy(objects, mirror.dynamicEnvironment().id)) {
                Bind(mirror, **object);
            } else {
                EnvironmentLog.Error("Dynamic environment object not found (dynamic_object_name={0})",
                                     mirror.dynamicEnvironment().id);
            }
        }
    }

    // Creates the twin and gives it the link through which PhysicsMoveDynamicEnvironmentSystem
    // reaches the scene object. The view is made last, on the existing map object, when the entity
    // already has these components.
    void Bind(const ServerEntity& mirror, DynamicEnvironmentObject& object) {
        ClientEntity& entity = CreateTwin(mirror, _contexts);
        entity.AddDynamicEnvironmentViewLink({object});
        entity.AddDynamicEnvironment(mirror.dynamicEnvironment());
        ClientInterpolationUtils::AddInterpolation(entity);
        _viewService.CreateView(_contexts, entity, object.Object());
    }

    Contexts& _contexts;
    const SceneWorld& _world;
    IViewService& _viewService;
};

// Gives scene objects that exist only on the client an entity and a view. They have no mirror, so
// they are bound directly at load instead of waiting for the server.
class LocalEnvironmentObjectClientLoadSystem final : public IInitializeSystem {
public:
    LocalEnvironmentObjectClientLoadSystem(Contexts& contexts, const SceneWorld& world, IViewService& viewService)
        : _contexts(contexts), _world(world), _viewService(viewService) {}

    void Initialize() override {
        // Objects that are inactive in the scene are included, so they have their entity from the
        // start.
        for (const LocalEnvironmentObject* object : _world.FindAll<LocalEnvironmentObject>(Inactive::Include)) {
            _viewService.CreateView(_contexts, _contexts.client().CreateEntity(), object->Object());
        }
    }

private:
    Contexts& _contexts;
    const SceneWorld& _world;
    IViewService& _viewService;
};

// Makes a server entity for a described switchable object, with an empty animator command that
// later commands overwrite.
class AnimatableObjectServerSpawnSystem final : public MetaObjectServerSpawnSystemBase {
public:
    AnimatableObjectServerSpawnSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory)
        : MetaObjectServerSpawnSystemBase(contexts, identityFactory, MetaMatcher::AnimatableObject) {}

private:
    void CreateServerObject(const MetaEntity& meta, ServerEntity& object) override {
        object.AddAnimatableObject(meta.animatableObject());
        // The controller must be there from the start: the command system rejects a target without
        // one, and SetNewState counts on from the index it holds.
        object.AddAnimatorStateViewController({});
        // The owner, the name and the command are each registered for replication. The client
        // needs the name to find the scene object and the command to play it.
        ReplicationUtils::AddReplication<OwnerIdComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<AnimatableObjectComponent>(object, ReplicationKind::Public);
        ReplicationUtils::AddReplication<AnimatorStateViewControllerComponent>(object, ReplicationKind::Public);
    }
};

// Creates the twin of a switchable object and looks up its animator view in the scene. Unlike the
// spawn of moving objects, the twin is made before the lookup, so it exists even if the scene
// object is missing.
class AnimatableObjectClientViewSpawnSystem final : public ReactiveSystem<ServerEntity> {
public:
    AnimatableObjectClientViewSpawnSystem(Contexts& contexts, std::shared_ptr<HierarchyLocator> scene)
        : ReactiveSystem(contexts.server(), ServerMatcher::AnimatableObject.Added()), _contexts(contexts),
          _scene(std::move(scene)) {}

private:
    // Keeps out mirrors that lost the component in the meantime and those that have a twin. Since
    // a failed lookup also leaves a twin behind, it is not repeated later.
    bool Filter(const ServerEntity& mirror) const override {
        return mirror.hasAnimatableObject() && !FindTwin(mirror, _contexts);
    }

    void React(EntityBatch<ServerEntity> mirrors) override {
        for (const ServerEntity& mirror : mirrors) {
            ClientEntity& entity = CreateTwin(mirror, _contexts);
            entity.AddAnimatableObject(mirror.animatableObject());

            const std::string& id = mirror.animatableObject().id;
            const IHierarchyNode* node = _scene->FindNode(HierarchyId::ValueOf(id), HierarchyNodeTag::AnimatableObject);
            if (node == nullptr) {
                EnvironmentLog.Error("Failed to find switchable object {0} in scene", id);
            } else if (auto* view = node->Transform().Find<IAnimatorStateView>()) {
                // The view is a component of the scene object and the entity just points to it.
                // Without this component ClientAnimatorViewSystem passes the entity by.
                entity.AddAnimatorStateView({.view = view});
            } else {
                EnvironmentLog.Error("Switchable object {0} is missing {1} component", id,
                                     "Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Animation.IAnimatorStateView");
            }
        }
    }

    Contexts& _contexts;
    std::shared_ptr<HierarchyLocator> _scene;
};

/// Bot scripts send these commands. So a map object obeys only a client that runs AI, and an entity only its
/// controller.
class AnimatableObjectCommandServerSystem final : public ServerNetworkMessageHandlerBase<AnimatableObjectCommand> {
public:
    AnimatableObjectCommandServerSystem(Contexts& contexts, const ITimeService& time)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts), _time(time) {}

private:
    // Finds the target, checks that it takes animator commands, and then checks the sender's right
    // to give one. A command without that right is dropped with no log entry. The right depends on
    // how the target was named: by object, the sender must run AI, and by entity, it must control
    // that very entity.
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                const AnimatableObjectCommand& command) override {
        ServerEntity* target = FindTarget(command);
        if (target == nullptr) {
            CommandLog.Error("Failed to find entity for AnimatableObjectCommand with ObjectId {0} or EntityId {1}",
                             command.ObjectId, command.EntityId);
        } else if (!target->hasAnimatorStateViewController()) {
            CommandLog.Error("Entity is missing {0} component. ObjectId {1} or EntityId {2}",
                             "Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Animation.AnimatorStateViewControllerComponent",
                             command.ObjectId, command.EntityId);
        } else if (command.ObjectId ? AiCompanion::RunsAi(_contexts, playerId)
                                    : AiCompanion::ControlledBy(*target, _contexts, playerId)) {
            // The command is stamped with the server's time on arrival, not with a time from the
            // sender. Clients work out its age from this stamp.
            SetNewState(target->animatorStateViewController(), command.State, _time.TimeSinceStart());
        }
    }

    // An object id takes precedence, so a command that carries both ids is resolved by the object
    // alone and the entity id is ignored. A command with neither id finds nothing.
    ServerEntity* FindTarget(const AnimatableObjectCommand& command) const {
        if (command.ObjectId) {
            return _contexts.server().GetEntitiesWithAnimatableObject(*command.ObjectId).First();
        }
        return command.EntityId ? _contexts.server().FindEntity(RukEntityId(*command.EntityId)) : nullptr;
    }

    Contexts& _contexts;
    const ITimeService& _time;
};

} // namespace

// Registers the client side: description and local objects while the map loads, and twins when
// mirrors appear. The systems keep references to the contexts, the world and the view service,
// which must therefore outlive them, whereas the scene locator is shared.
void EnvironmentClientModule::Init(Contexts& contexts, SceneWorld& world, IViewService& viewService,
                                   ClientGameBuilder& builder,
                                   std::shared_ptr<HierarchyLocator> sceneHierarchyLocator) {
    builder.AddLoadMetaSystem<DynamicEnvironmentClientLoadSystem>(world);
    builder.spawn.Add<DynamicEnvironmentClientSpawnSystem>(contexts, world, viewService);
    builder.AddLoadMetaSystem<LocalEnvironmentObjectClientLoadSystem>(contexts, world, viewService);
    builder.spawn.Add<AnimatableObjectClientViewSpawnSystem>(contexts, std::move(sceneHierarchyLocator));
}

// Both spawn systems go to the stage that creates root objects and the clock update to the regular
// one. Only moving objects need an update here, since switchable ones change when a command comes
// in.
void EnvironmentServerModule::Init(Contexts& contexts, const ITimeService& time,
                                   IEntityIdentityFactory& identityFactory, ServerGamePipeline& pipeline) {
    pipeline.spawnRoots.Add<DynamicEnvironmentServerSpawnSystem>(contexts, identityFactory);
    pipeline.execute.Add<DynamicEnvironmentServerUpdateSystem>(contexts, time);
    pipeline.spawnRoots.Add<AnimatableObjectServerSpawnSystem>(contexts, identityFactory);
}

// The command handler is registered apart from the spawn of switchable objects. Without this
// module they would still be spawned, but AnimatableObjectCommand would not reach them through
// this handler.
void AnimationServerModule::Init(Contexts& contexts, const ITimeService& time, ServerGamePipeline& pipeline) {
    pipeline.execute.Add<AnimatableObjectCommandServerSystem>(contexts, time);
}

} // namespace Qel::Lumo::Shared
