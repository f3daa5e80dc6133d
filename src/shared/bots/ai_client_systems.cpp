/*
 * Takes bots on a client from an assigned behaviour to a running controller. Assigned server
 * entities pass through a shared queue, and each gets its controller once a client entity with the
 * same identity exists. That controller is the key to the rest: the update system ticks it when
 * this client is the bot's brain, and the sight systems pick up bots that carry it. Replication is
 * set up from the same brain id, so the client that runs a bot also uploads it, while the others
 * interpolate.
 */
#include "shared/bots/ai_client_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/bots/scenario_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/input/input_utils.h"
#include "shared/netcode/connection_quality.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/targeting/aim_utils.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Ai.AiAddControllerSystem");

constexpr std::string_view AiLocationPrefix = "Ai/";
constexpr const char* DefaultBehaviour = "Ai/AiDefaultController";
/// How far above its feet a bot's sight is.
constexpr float GenericPivotHeight = 5;
constexpr float AimDistance = 100;

using AssignAiQueue = std::vector<Handle<ServerEntity>>;

/// The script that drives the entity's actor, if there is one.
const ScenarioComponent* FindScenario(const ClientContext& client, const Entity& entity) {
    // The scenario is looked up by owner id, so it may sit on another entity of the same actor. An
    // entity without an owner has none.
    const auto* owner = entity.Find<OwnerIdComponent>();
    const ClientEntity* holder = owner ? client.GetEntityWithScenario(owner->Value) : nullptr;
    return holder ? &holder->scenario() : nullptr;
}

std::string ObjectName(std::string_view kind, const ClientEntity& bot, const ServerContext& server) {
    std::string name = Format("{0} (entity_id={1}", kind, bot.entityIdentity().value);
    if (bot.hasOwnerId()) {
        name += Format(",actor_id={0}", bot.ownerId().Value);
        if (const ServerEntity* actor = server.FindActor(bot.ownerId().Value); actor && actor->hasPlayerName()) {
            name += ",name=" + actor->playerName().name;
        }
    }
    return name + ")";
}

Group<ServerEntity>& EntitiesWithBrain(Contexts& contexts) {
    return contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::AiBrain, ServerMatcher::EntityIdentity));
}

void ShowInterpolated(ClientEntity& entity) {
    // Callers come here again and again for the same entity, so interpolation that is already
    // there is kept and not added a second time.
    if (!entity.hasClientInterpolation()) {
        ClientInterpolationUtils::AddInterpolation(entity);
    }
    EntityUtils::SafeRemoveComponent<ReplicationComponent>(entity);
    // A bot that was run here until now would keep its last trigger pulled.
    EntityUtils::SafeRemoveComponent<InputComponent>(entity);
}

Vector3 WalkDirection(const ClientEntity& bot) {
    // Input is relative to the sight: (0, 1) means straight along its forward direction and (1, 0)
    // to its right. The bot must have a sight; without input the result is zero.
    const Vector2 move = bot.hasInput() ? bot.input().MoveDirection : Vector2::Zero;
    return bot.sight().transform->TransformDirection({move.x, 0, move.y});
}

class AiEnqueueControllerSystem final : public ReactiveSystem<ServerEntity> {
public:
    AiEnqueueControllerSystem(Contexts& contexts, std::shared_ptr<AssignAiQueue> queue)
        : ReactiveSystem(contexts.server(), ServerMatcher::AiAssignBehaviour.Added()), _client(contexts.client()),
          _assignAiQueue(std::move(queue)) {}

private:
    bool Filter(const ServerEntity& entity) const override {
        // A bot under a scenario gets no controller through this queue. The identity is required
        // because the client entity is later found by it.
        return entity.hasAiAssignBehaviour() && entity.hasEntityIdentity() && !FindScenario(_client, entity);
    }

    void React(EntityBatch<ServerEntity> entities) override {
        for (ServerEntity& entity : entities) {
            // An entity assigned again while it waits keeps its place. It still gets the newest
            // behaviour, as the name is read only when it leaves the queue.
            if (std::ranges::count(*_assignAiQueue, Handle<ServerEntity>(entity)) == 0) {
                _assignAiQueue->emplace_back(entity);
            }
        }
    }

    ClientContext& _client;
    std::shared_ptr<AssignAiQueue> _assignAiQueue;
};

// Makes at most one controller in each Execute. An entity whose client twin does not exist yet
// stays queued and is passed over, so it does not hold up those behind it.
class AiAddControllerSystem final : public IExecuteSystem {
public:
    AiAddControllerSystem(Contexts& contexts, IAiBehaviourFactory& factory, std::shared_ptr<AssignAiQueue> queue)
        : _contexts(contexts), _aiBehaviourFactory(factory), _assignAiQueue(std::move(queue)) {}

    void Execute() override {
        // Entries that are gone, dead or no longer assigned go first, so the loop below can
        // dereference each handle.
        std::erase_if(*_assignAiQueue, [](const auto& entity) {
            return !entity || entity->hasDead() || !entity->hasAiAssignBehaviour();
        });
        for (auto queued = _assignAiQueue->begin(); queued != _assignAiQueue->end(); ++queued) {
            // This refers to the entity itself and not to its place in the queue, so it stays
            // usable after the erase below.
            const ServerEntity& entity = **queued;
            if (ClientEntity* bot = _contexts.client().FindEntity(entity.entityIdentity().value)) {
                // It leaves the queue first, so that a behaviour which cannot be made fails once and holds nobody up.
                _assignAiQueue->erase(queued);
                Assign(entity, *bot);
                return;
            }
        }
    }

private:
    void Assign(const ServerEntity& entity, ClientEntity& bot) const {
        // A bot has one controller at a time. The old one is destroyed while the component still
        // refers to it, and before the new one is made.
        if (bot.hasAiBehaviour()) {
            _aiBehaviourFactory.DestroyController(*bot.aiBehaviour().controller);
            bot.RemoveAiBehaviour();
        }
        std::string name = entity.aiAssignBehaviour().behaviour.GetOrElse(std::string(DefaultBehaviour));
        // Names may come with or without the folder: "Scout" becomes "Ai/Scout", while "Ai/Scout"
        // stays as it is.
        if (!name.starts_with(AiLocationPrefix)) {
            name.insert(0, AiLocationPrefix);
        }
        Log.Debug("Assign '{0}' to AI entity. {1}", name, LogUtils::DumpSignificantEntity(entity, _contexts.server()));
        IAiController& controller = _aiBehaviourFactory.CreateController(name, bot);
        if (const auto* component = dynamic_cast<SceneComponent*>(&controller)) {
            component->Object().SetName(ObjectName("AI Controller", bot, _contexts.server()));
        }
        bot.AddAiBehaviour({Handle<IAiController>(controller)});
    }

    Contexts& _contexts;
    IAiBehaviourFactory& _aiBehaviourFactory;
    std::shared_ptr<AssignAiQueue> _assignAiQueue;
};

} // namespace

void AiClientGameModule::Init(Contexts& contexts, ClientGameBuilder& builder, IAiBehaviourFactory& aiBehaviourFactory) {
    const auto queue = std::make_shared<AssignAiQueue>();
    builder.spawn.Add<AiAddControllerSystem>(contexts, aiBehaviourFactory, queue);
    builder.spawn.Add<AiEnqueueControllerSystem>(contexts, queue);
}

AiClientUpdateSystem::AiClientUpdateSystem(Contexts& contexts, const ITimeService& time,
                                           const IGameConnectionQualityService& connectionQuality)
    : _contexts(contexts), _time(time), _connectionQuality(connectionQuality), _entities(EntitiesWithBrain(contexts)) {}

void AiClientUpdateSystem::Execute() {
    _entitiesForProcessing.clear();
    for (const ServerEntity& entity : _entities) {
        ClientEntity* twin = _contexts.client().FindEntity(entity.entityIdentity().value);
        if (IAiController* controller = twin ? FindController(*twin) : nullptr) {
            // Waiting time builds up for bots that are not chosen too, and the whole sum goes to
            // UpdateAi, so controller timers keep pace. With 10 bots and frames of 0.02 seconds,
            // two a frame, each has its turn about every 0.1 seconds; with 20 bots it is about
            // every 0.2.
            const float waited = EntityUtils::GetOrAdd<AiCheckTimeComponent>(*twin).timeSinceLastCheck +=
                _time.TimeSinceLastFrameSeconds();
            if (waited >= MinTimeBetweenChecksSeconds) {
                Select({twin, entity.aiBrain().ownerId, controller, waited});
            }
        }
    }
    // Ticking starts only when the choice is complete, so whatever a controller changes on
    // entities does not happen while the group is being walked.
    for (const Due& due : _entitiesForProcessing) {
        Tick(due);
    }
}

IAiController* AiClientUpdateSystem::FindController(const ClientEntity& entity) {
    return entity.hasAiBehaviour() ? entity.aiBehaviour().controller.Get()
                                   : ViewControllerCompanion::FindViewAs<IAiController>(entity);
}

void AiClientUpdateSystem::Select(const Due& due) {
    if (_entitiesForProcessing.size() < MaxEntitiesToCheckPerFrame) {
        _entitiesForProcessing.push_back(due);
    } else if (Due& latest = *std::ranges::min_element(_entitiesForProcessing | std::views::reverse, {}, &Due::waited);
               due.waited > latest.waited) {
        latest = due;
    }
}

void AiClientUpdateSystem::Tick(const Due& due) const {
    // Reset first: a controller that throws must not stay the one that has waited longest.
    due.entity->aiCheckTime().timeSinceLastCheck = 0;
    const ScenarioComponent* scenario = FindScenario(_contexts.client(), *due.entity);
    // A finished scenario leaves the controller and the input as they are: it is neither ticked
    // nor disabled, whoever the brain is.
    if (scenario && scenario->isFinished) {
        return;
    }
    // The brain may be another client by now. This call repeats at each turn of the bot, so
    // DisableAi has to bear being called when already disabled.
    if (due.brain != _contexts.client().localPlayer().Id) {
        due.controller->DisableAi();
        return;
    }
    // Triggers are released before the update, so a shot goes on only if the controller asks for
    // it again. This also stops the fire of a bot whose client is disconnected. Under a scenario
    // the input is left alone.
    if (!scenario) {
        InputUtils::SetInputFire(*due.entity, false);
        InputUtils::SetInputAbility(*due.entity, false);
    }
    // The wait has been reset by now even without a connection, so time spent offline does not
    // reach the controller as one long step afterwards.
    if (!_connectionQuality.IsDisconnected()) {
        // Called before each update, so an implementation must do its setup only when it is not
        // enabled yet.
        due.controller->EnableAi();
        due.controller->UpdateAi(due.waited);
    }
}

AiClientConfigureReplication::AiClientConfigureReplication(Contexts& contexts)
    : _contexts(contexts), _allPlayerCharacters(contexts.client().GetGroup(ClientMatcher::AllOf(
                               ClientMatcher::Character, ClientMatcher::EntityIdentity, ClientMatcher::Replication))),
      _aiEntities(EntitiesWithBrain(contexts)) {}

// The first pass looks at who owns a character, the second at who is the brain. The second has the
// last word on an entity that is in both groups.
void AiClientConfigureReplication::Execute() {
    const RukActorId local = _contexts.client().localPlayer().Id;
    for (ClientEntity& character : _allPlayerCharacters) {
        if (!AiCompanion::OwnerIs(character, _contexts, local)) {
            ShowInterpolated(character);
        }
    }
    for (const ServerEntity& entity : _aiEntities) {
        ClientEntity* twin = _contexts.client().FindEntity(entity.entityIdentity().value);
        if (!twin) {
            continue;
        }
        if (!twin->hasReplicationId() || twin->replicationId().Value != entity.replicationId().Value) {
            twin->ReplaceReplicationId(entity.replicationId());
        }
        // The reverse of ShowInterpolated: a bot that this client has just taken over must stop
        // following received states once it is the one uploading.
        if (entity.aiBrain().ownerId == local) {
            ReplicationUtils::AddReplication(*twin);
            EntityUtils::SafeRemoveComponent<ClientInterpolationComponent>(*twin);
        } else {
            ShowInterpolated(*twin);
        }
    }
}

AiClientAddSightSystem::AiClientAddSightSystem(Contexts& contexts)
    : _contexts(contexts),
      _bots(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::AiBehaviour, ClientMatcher::View).NoneOf(ClientMatcher::Sight))) {}

void AiClientAddSightSystem::Execute() {
    for (ClientEntity& bot : _bots) {
        const SceneObject& body = bot.view().Controller->Transform();
        // The common parent is made with the first bot, since the scene world is reached through a
        // body.
        if (!_sightsRoot) {
            _sightsRoot = body.World().Create("AI Sights");
        }
        SceneObject& sight = _sightsRoot->AddChild(ObjectName("AI Sight", bot, _contexts.server()));
        // The sight is not a child of the body and will not follow it by itself; LookAlong moves
        // it along later.
        sight.SetPositionAndRotation(body.Position() + Vector3::Up * GenericPivotHeight,
                                     Quaternion::LookRotation(body.Forward()));
        bot.AddSight({.transform = sight, .ai = true});
    }
}

AiClientUpdateSightSystem::AiClientUpdateSightSystem(Contexts& contexts, const ITimeService& time)
    : _client(contexts.client()), _time(time),
      _bots(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::AiBehaviour, ClientMatcher::View, ClientMatcher::Sight,
                                                  ClientMatcher::EntityIdentity))) {}

void AiClientUpdateSightSystem::Execute() {
    for (ClientEntity& bot : _bots) {
        if (!IsSteering(bot)) {
            continue;
        }
        // With a target the aim point leads and the sight follows. Otherwise, below, the sight
        // leads and the aim point is placed where it looks.
        if ((bot.hasAimTarget() || bot.isSightAttachedToAimPoint()) && bot.hasAimPoint()) {
            LookAlong(bot, bot.aimPoint().value - bot.sight().transform->Position());
            continue;
        }
        // Height is removed so that a walking bot looks level. One that stands still looks where
        // its body faces.
        const Vector3 way = Normalized(WalkDirection(bot).WithY(0));
        const Vector3 aim = LookAlong(bot, way != Vector3::Zero ? way : bot.view().Controller->Transform().Forward());
        if (!bot.isRestrictOverrideAimPoint()) {
            AimUtils::SetAimPoint(bot, _client, aim);
        }
    }
}

bool AiClientUpdateSightSystem::IsSteering(const ClientEntity& bot) const {
    const ScenarioComponent* scenario = FindScenario(_client, bot);
    if (!bot.aiBehaviour().controller->IsAiEnabled() || (scenario && scenario->isFinished)) {
        return false;
    }
    // A player who looks around freely keeps the camera, even while a controller drives the robot.
    const RukActorId local = _client.localPlayer().Id;
    if (!bot.hasOwnerId() || bot.ownerId().Value != local) {
        return true;
    }
    const ClientEntity* actor = _client.FindActor(local);
    return !(_client.localPlayerEntity()->isFreeCameraStateRole() || (actor && actor->isFreeCameraStateRole()));
}

Vector3 AiClientUpdateSightSystem::LookAlong(ClientEntity& bot, Vector3 direction) const {
    SceneObject& sight = *bot.sight().transform;
    // Read before the sight moves or turns, because the same input would mean another world
    // direction afterwards.
    const Vector3 way = WalkDirection(bot);
    // A sight that is a camera is only turned here; its position is left alone.
    if (!bot.sight().isCamera) {
        sight.SetPosition(bot.view().Controller->Transform().Position() + Vector3::Up * GenericPivotHeight);
    }

    const float limit = TurnSpeed * _time.TimeSinceLastFrameSeconds();
    // Takes the short way round and caps it: at 90 degrees a second a frame of 0.02 seconds allows
    // 1.8, so an angle of 350 counts as -10 and becomes -1.8.
    const auto limited = [&](float angle) { return Clamp(DeltaAngle(0, angle), -limit, limit); };
    const Vector3 turn = Quaternion::FromTo(sight.Forward(), direction).EulerAngles();
    const Vector3 aim = sight.Position() + Quaternion::Euler(limited(turn.x), limited(turn.y), limited(turn.z)) *
                                               sight.Forward() * AimDistance;
    sight.LookAt(aim);

    // The move input is relative to the sight, and the robot is to keep its way.
    if (way != Vector3::Zero) {
        // For a bot walking straight ahead with input (0, 1), a sight turned 90 degrees to the
        // right would need (-1, 0) for the same world direction.
        InputUtils::SetInputMoveDirection(bot, sight.InverseTransformDirection(way).XZ());
    }
    return aim;
}

AiAbilityTargetCleanupSystem::AiAbilityTargetCleanupSystem(Contexts& contexts)
    : _entities(contexts.client().GetGroup(ClientMatcher::AiAbilityTarget)) {}

// Has to run after the systems that read the target in a frame, and a script that goes on aiming
// must set it anew.
void AiAbilityTargetCleanupSystem::Execute() {
    for (ClientEntity& entity : _entities) {
        entity.RemoveAiAbilityTarget();
    }
}

} // namespace Qel::Lumo::Shared
