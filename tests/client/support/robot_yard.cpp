/*
 * Runs robots, lifts and conveyors through the steps of a client's frame without a game around
 * them. The constructor sets up the local player with its actor and lines up the systems; `Build`
 * and `Spawn` fill the client context with entities bound to scene objects, and `Run` steps it all
 * frame by frame. The contexts, the frame time and one id counter are shared by every step, and
 * game time passes only inside `Run`, which `Remove` also calls once.
 */
#include "client/support/robot_yard.h"

#include "client/app/game_content.h"
#include "client/core/settings/game_settings.h"
#include "ecs_world/server_context.h"
#include "meta_model/support/shipped_config.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_components.h"
#include "shared/physics/carrying_systems.h"
#include "shared/physics/dynamic_environment.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/local_move_systems.h"
#include "shared/physics/remote_move_systems.h"
#include "shared/physics/transform_components.h"
#include "shared/physics/travolator_zone.h"
#include "shared/players/player_components.h"
#include "shared/services/performance_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/processes.h"
#include "shared/views/view_components.h"

namespace Qel::Testing {

using namespace Lumo;
using namespace Lumo::Client;

namespace {

const RukActorId LocalActor{1};

// The part must also be a scene component: the cast is to a reference, so any other part throws
// `std::bad_cast`.
bool IsEnabled(const IViewControllerPart& part) {
    return dynamic_cast<const SceneComponent&>(part).IsEnabled();
}

} // namespace

// `content` and `world` are declared before `assets` in the class, so both exist when the assets
// are installed. Moving `assets` above them would hand over objects not yet made.
RobotYard::RobotYard() : assets(Assets::Install(world, content.Folder(), GameContent())) {
    GameSettings::Instance(world);
    contexts.client().CreateEntity().AddLocalPlayer({LocalActor});
    ServerEntity& actor = contexts.server().CreateEntity();
    actor.AddActor({LocalActor});
    actor.AddTeam({Team::A});

    // The builder serves only to get hold of the conveyor system, which its module registers among
    // the external forces. The list must hold an entry by the time `begin()` is read below.
    ClientGameBuilder builder;
    TravolatorZoneClientModule::Init(builder, contexts, world);
    // `Run` executes these in list order: forces are reset before the conveyor adds its own, and
    // lifts move before the ground under a robot is checked. The connection quality service is a
    // private base, so the cast has to be made here, where the base is accessible.
    _systems = {
        std::make_shared<PhysicsResetExternalForcesSystem>(contexts),
        std::make_shared<PhysicsMoveDynamicEnvironmentSystem>(contexts),
        std::make_shared<PhysicsCheckGroundSystem>(contexts, _time),
        *builder.physicsExternalForces.begin(),
        std::make_shared<PhysicsMoveWithExternalForcesSystem>(contexts, _time),
        std::make_shared<PhysicsMoveSystem>(contexts, _time, static_cast<IGameConnectionQualityService&>(*this)),
        std::make_shared<PhysicsUpdateTowerOrientationSystem>(contexts, _time)};
    for (const ProcessPass pass : {ProcessPass::Before, ProcessPass::Main, ProcessPass::After}) {
        _systems.push_back(std::make_shared<ProcessExecuteSystem<ClientEntity>>(contexts, _time, pass,
                                                                                NullPerformanceService::Instance()));
    }
}

// The template name takes a number from the counter that also numbers entities, so two calls never
// collide. In a new yard the first call makes "Yard1", and its first conveyor or lift gets entity
// id 2.
SceneObject& RobotYard::Build(const std::string& children) {
    SceneObject& root = assets.Instantiate(content.Add(Format("Yard{0}", ++_lastId), "children:\n" + children));
    for (TravolatorZone* zone : root.FindAllInChildren<TravolatorZone>()) {
        CreateEntity().AddTravolatorZone({zone});
    }
    for (DynamicEnvironmentObject* lift : root.FindAllInChildren<DynamicEnvironmentObject>()) {
        ClientEntity& entity = CreateEntity();
        entity.AddDynamicEnvironmentViewLink({lift});
        entity.AddDynamicEnvironmentObjectTime({});
    }
    for (LocalEnvironmentObject* scenery : root.FindAllInChildren<LocalEnvironmentObject>()) {
        scenery->InitializeView(HierarchyLocator::Empty(), contexts, CreateEntity());
    }
    // The new objects go through one tick of the world before the caller gets them, with no time
    // passed.
    world.Tick(0);
    return root;
}

ClientEntity& RobotYard::Spawn(const std::string& id, Vector3 position, const std::string& path) {
    const auto blueprint = Engine::BlueprintId::ValueOf(id);
    ClientEntity& robot = CreateEntity();
    robot.AddOwnerId({LocalActor});
    robot.AddCharacter({blueprint, 1, {}});
    robot.AddPosition({position});
    robot.AddSight({world.Create("Sight")});
    robot.isLocalControl(true);

    // Without a path the template follows from the id in lower case, so "Alpha" gives
    // "Characters/alpha". The body's slaves are prepared before the view is initialized, and the
    // parts are embedded last, when the robot already has its view.
    SceneObject& body = assets.Instantiate(path.empty() ? "Characters/" + Text::ToLower(id) : path);
    for (IMetaDataSlave* slave : body.FindAll<IMetaDataSlave>()) {
        slave->Prepare(*ShippedConfig(), blueprint, robot);
    }
    auto& view = body.Get<IViewController>();
    view.InitializeView(HierarchyLocator::CreateFrom(body), contexts, robot);
    robot.AddView({view});
    for (IViewControllerPart* part : body.FindAll<IViewControllerPart>()) {
        if (IsEnabled(*part)) {
            part->EmbedToEntity(contexts, robot);
        }
    }
    return robot;
}

// Undoes `Spawn` from the outside in: the parts let go while the entity and its body still exist,
// then the view, the sight and the entity go. The reference is dead afterwards, and one frame runs
// without the robot.
void RobotYard::Remove(ClientEntity& robot) {
    for (IViewControllerPart* part : BodyOf(robot).FindAll<IViewControllerPart>()) {
        if (IsEnabled(*part)) {
            part->DetachFromEntity(robot);
        }
    }
    robot.view().Controller->DestroyView();
    robot.sight().transform->Destroy();
    robot.Destroy();
    Run(FrameSeconds);
}

SceneObject& RobotYard::BodyOf(const ClientEntity& robot) {
    return robot.view().Controller->Transform();
}

SceneObject& RobotYard::PartOf(const ClientEntity& robot, std::string_view path) {
    return *Ref<SceneObject>(BodyOf(robot).FindDescendant(path));
}

void RobotYard::Push(ClientEntity& robot, Vector2 stick) {
    robot.ReplaceInput({.MoveDirection = stick});
}

void RobotYard::Run(float seconds, const std::function<void()>& afterEachFrame) {
    // Time is rounded to whole frames: 0.5 seconds is 30 frames, 0.01 is one, and 0.008 is none.
    for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) {
        // The frame time moves on first, so that the systems below read this frame's values. The
        // world ticks after them, and the callback sees the finished frame.
        _time.Update(_time.CurrentFrame() + 1, FrameSeconds, world.Time().now);
        for (ClientEntity& lift : contexts.client().GetGroup(ClientMatcher::DynamicEnvironmentObjectTime)) {
            lift.dynamicEnvironmentObjectTime().time += FrameSeconds;
        }
        for (const auto& system : _systems) {
            system->Execute();
        }
        world.Tick(FrameSeconds);
        if (afterEachFrame) {
            afterEachFrame();
        }
    }
}

ClientEntity& RobotYard::CreateEntity() {
    ClientEntity& entity = contexts.client().CreateEntity();
    entity.AddEntityIdentity({RukEntityId(++_lastId)});
    return entity;
}

} // namespace Qel::Testing
