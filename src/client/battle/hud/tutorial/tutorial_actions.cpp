/*
 * Supplies the tutorial's behaviour tree with its tasks: spawning robots, waiting for something
 * the player does, changing the HUD and asking for the tutorial to finish.
 * `TutorialBehaviourController` is given the contexts and then enables the tree; a task fetches
 * them from it in the base's `OnStart`, which is why the overrides here call the base first. Tasks
 * that wait look at the contexts anew in each `OnUpdate` and answer Running until their condition
 * holds. `AddTutorialActions` registers the types under the names by which they are created.
 */
#include "client/battle/hud/tutorial/tutorial_actions.h"

#include "base/exceptions.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "ecs_world/service_locator_context.h"
#include "platform/animation/clip_player.h"
#include "platform/assets/content_types.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/bots/bot_manager.h"
#include "shared/bots/scenario_components.h"
#include "shared/bots/tutorial_events_history.h"
#include "shared/bots/tutorial_hud.h"
#include "shared/entities/core_components.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/analytics_client.h"
#include "shared/input/input_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/players/drop_team_member.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/services/service_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

// Null if there is no such actor yet. Of several actors with the same name the first in the group
// is returned, so names used by the tutorial should be distinct.
ServerEntity* FindActorNamed(Contexts& contexts, const std::string& name) {
    for (ServerEntity& actor :
         contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::PlayerName))) {
        if (actor.playerName().name == name) {
            return &actor;
        }
    }
    return nullptr;
}

/// The local player's robot; null before it has one.
ClientEntity* FindLocalRobot(Contexts& contexts) {
    ClientContext& client = contexts.client();
    if (!client.hasLocalPlayer()) {
        return nullptr;
    }
    // A player may own entities other than its robot, so the one with a character is looked for.
    for (ClientEntity& entity : client.GetEntitiesWithOwnerId(client.localPlayer().Id)) {
        if (entity.hasCharacter()) {
            return &entity;
        }
    }
    return nullptr;
}

// Asks for a bot and waits for it to appear, recognising it by its name. If a behaviour is named,
// it also waits for the bot's robot and puts that behaviour in control of it.
class TutorialSpawnBotAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("_spawnPoint", _spawnPoint);
        fields.Required("_name", _name);
        fields("_behaviour", _behaviour);
        fields("_union", _union);
        fields.Required("_preset", _preset);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        // Seen from the player's side: an ally joins team A, and any other value, the default
        // included, joins team B.
        const Team team = _union == Union::Union ? Team::A : Team::B;
        contexts().serviceLocator().botManager().manager->RequestNewBot(_preset->Get<DropTeamMember>().GetData(), team,
                                                                        _spawnPoint->Position(), _name);
    }

    TaskStatus OnUpdate() override {
        const ServerEntity* actor = FindActorNamed(contexts(), _name);
        if (actor == nullptr) {
            return TaskStatus::Running;
        }
        // Without a behaviour the actor is enough, so the task can succeed before the bot's robot
        // is there.
        if (_behaviour.empty()) {
            return TaskStatus::Success;
        }
        // Null in two cases, both of which wait for a later frame: the actor has no robot yet, or
        // the client context has no entity for that robot's id.
        ClientEntity* robot = actor->hasSpawnedCharacter()
                                  ? contexts().client().FindEntity(actor->spawnedCharacter().CharacterId)
                                  : nullptr;
        if (robot == nullptr) {
            return TaskStatus::Running;
        }
        IAiBehaviourFactory& factory = *contexts().serviceLocator().aiBehaviourFactory().factory;
        // The old controller is destroyed through the factory while the component still refers to
        // it; after the replacement below its handle would be gone.
        if (robot->hasAiBehaviour()) {
            factory.DestroyController(*robot->aiBehaviour().controller);
        }
        robot->ReplaceAiBehaviour({Handle<IAiController>(factory.CreateController(_behaviour, *robot))});
        return TaskStatus::Success;
    }

    Ref<SceneObject> _spawnPoint;
    std::string _name;
    std::string _behaviour;
    Union _union = Union::Enemy;
    Ref<SceneObject> _preset;
};

// Puts the player's robot at a point of the scene. The request carries a bot extension because
// that is the part with room for an actor, a position and a direction.
class TutorialSpawnLocalPlayerAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("_spawnPoint", _spawnPoint);
        fields("_slotNumber", _slotNumber);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        // Cleared so that the task asks again if the tree starts it another time.
        _isRequested = false;
    }

    /// The tree starts with the battle's scene, before the room has let the player in and has learnt its robots.
    TaskStatus OnUpdate() override {
        ClientContext& client = contexts().client();
        // `exchange` returns the old flag and stores the new one, so the request goes out once.
        // Before the join both are false and the task waits. In the frame of the join the old one
        // is false and the new one true, and the request is sent. From then on the old one is true
        // and only the search below runs.
        if (!std::exchange(_isRequested, IsJoined())) {
            if (!_isRequested) {
                return TaskStatus::Running;
            }
            _actorId = client.localPlayer().Id;
            Rpc::ScheduleRpcCall(contexts(), SpawnRequest{.SlotNumber = _slotNumber,
                                                          .BotExtension = BotSpawnExtension{
                                                              .ActorId = static_cast<std::uint32_t>(_actorId.Value()),
                                                              .SpawnPosition = _spawnPoint->Position(),
                                                              .SpawnDirection = _spawnPoint->Forward(),
                                                          }});
        }
        for (const ClientEntity& entity : client.GetEntitiesWithOwnerId(_actorId)) {
            if (entity.hasCharacter()) {
                return TaskStatus::Success;
            }
        }
        return TaskStatus::Running;
    }

    bool IsJoined() const {
        // The local player is required because its id is read right after, and the metadata
        // because the room must know the robots before one can be asked for. A request already
        // made keeps the answer true, whatever happens to the contexts later.
        ServerContext& mirror = contexts().server();
        return _isRequested ||
               (contexts().client().hasLocalPlayer() && mirror.hasGame() && mirror.game().metaDataReceived);
    }

    Ref<SceneObject> _spawnPoint;
    std::uint32_t _slotNumber = 1;
    RukActorId _actorId;
    bool _isRequested = false;
};

// Waits until the robot stands in a place marked by a collider. The robot and its view must exist
// when the task starts, so it belongs after the task that spawns the player.
class TutorialDetectPlayerReachPointAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("_collider", _collider); }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        ClientEntity* robot = FindLocalRobot(contexts());
        if (robot == nullptr || !robot->hasView()) {
            throw InvalidOperationException("The tutorial waits for a place before the player's robot is spawned");
        }
        // Read once at the start, so the task watches the robot that was there then.
        _player = robot->view().Controller->Transform();
    }

    TaskStatus OnUpdate() override {
        // Tests one point, the robot's position, against the collider's bounds. An empty reference
        // counts as not there yet.
        return _player && _collider->WorldBounds().Contains(_player->Position()) ? TaskStatus::Success
                                                                                 : TaskStatus::Running;
    }

    Ref<Collider> _collider;
    Ref<SceneObject> _player;
};

// Waits for the player to look around or move, and for a minimum time to pass. The two are
// independent: with a `minWaitTime` of 2, input at 0.5 seconds is remembered and the task ends
// once 2 seconds are exceeded, while first input at 3 seconds ends it at once.
class TutorialWaitForInputAction final : public TutorialEcsActionBase {
public:
    // Public because the names after the class are given at namespace scope, where a private type
    // could not be reached.
    enum class InputType : std::int32_t { Look, Move };

private:
    void Describe(Fields& fields) override {
        fields("inputType", inputType);
        fields("minWaitTime", minWaitTime);
        fields("mobileThreshold", mobileThreshold);
        fields("pcThreshold", pcThreshold);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        // Both the clock and the memory of input start anew each time the task starts.
        _startTime = World().Time().now;
        _wasInput = false;
    }

    TaskStatus OnUpdate() override {
        ClientContext& client = contexts().client();
        // Input is read from the actor, not from its robot. Without a local player, or without
        // input on its actor, the task throws instead of waiting.
        const ClientEntity* actor = client.hasLocalPlayer() ? client.FindActor(client.localPlayer().Id) : nullptr;
        if (actor == nullptr || !actor->hasInput()) {
            throw InvalidOperationException("The tutorial waits for input before the player's robot is spawned");
        }
        const Vector2 vector = Of(actor->input());
        const float threshold = World().Get<GameRoomInfo>().PcControls ? pcThreshold : mobileThreshold;
        // Strictly greater, so input exactly at the threshold does not count. Once it has been
        // passed, letting go no longer matters.
        if (Length(vector) > threshold) {
            _wasInput = true;
        } else if (!_wasInput) {
            return TaskStatus::Running;
        }
        return World().Time().now - _startTime > minWaitTime ? TaskStatus::Success : TaskStatus::Running;
    }

    Vector2 Of(const InputComponent& input) const {
        switch (inputType) {
        case InputType::Look:
            return input.ViewDirection;
        case InputType::Move:
            return input.MoveDirection;
        }
        // Reached only if `inputType` holds a value outside the enum.
        throw ArgumentOutOfRangeException(Format("inputType {0}", static_cast<int>(inputType)));
    }

public:
    InputType inputType = InputType::Look;
    float minWaitTime = 0;
    float mobileThreshold = 0.1F;
    float pcThreshold = 0.1F;

private:
    float _startTime = 0;
    bool _wasInput = false;
};
QEL_ENUM_NAMES(TutorialWaitForInputAction::InputType, Look, Move);

// Succeeds in a frame when none of the named actors has a robot. Nothing is remembered between
// frames, so a bot that gets a new robot while another still lives is waited for again.
class TutorialWaitForKillsAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields("_names", _names); }

    TaskStatus OnUpdate() override {
        for (const std::string& name : _names) {
            // A name without an actor counts as killed, so the bots must have their robots before
            // this task starts. An empty list succeeds at once.
            if (const ServerEntity* actor = FindActorNamed(contexts(), name); actor && actor->hasSpawnedCharacter()) {
                return TaskStatus::Running;
            }
        }
        return TaskStatus::Success;
    }

    std::vector<std::string> _names;
};

// Waits until the player's team owns a given beacon. The beacon's entity is found by having the
// same name as its object in the scene.
class TutorialWaitForPointCaptureAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("_beacon", _beacon); }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        // The id is read without a check, so the local player must exist by now. Its team is taken
        // once and not followed later.
        const ServerEntity* local = contexts().server().FindActor(contexts().client().localPlayer().Id);
        _localPlayerTeam = local != nullptr ? local->team().value : Team::None;
    }

    TaskStatus OnUpdate() override {
        for (const ServerEntity& beacon :
             contexts().server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BeaconState, ServerMatcher::Name))) {
            if (beacon.name().name == _beacon->Name()) {
                const Maybe<Team>& owner = beacon.beaconState().owner;
                // The owner is empty while nobody holds the beacon, so it is tested before its
                // value is read. The first beacon with the name decides.
                return owner && *owner == _localPlayerTeam ? TaskStatus::Success : TaskStatus::Running;
            }
        }
        return TaskStatus::Running;
    }

    /// The object of the beacon's scene definition.
    Ref<SceneObject> _beacon;
    Team _localPlayerTeam = Team::None;
};

// Raises an event with the text's key when it starts; showing the message is left to whoever
// handles the event.
class TutorialShowMessage final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("messageLocalizationKey", _key); }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        CreateEvent(contexts(), TutorialMessageComponent{_key});
    }

    std::string _key;
};

// Works in `OnUpdate` and leaves `OnStart` to the base, which has fetched the contexts by then. It
// succeeds on its first update, so the task is added once per start.
class TutorialShowTaskAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("taskLocalizationKey", _key); }

    TaskStatus OnUpdate() override {
        // Once the battle is over its tasks have gone with their screen.
        if (ServiceLocatorContext& services = contexts().serviceLocator(); services.hasTutorialTasksController()) {
            services.tutorialTasksController().controller->AddTask(_key);
        }
        return TaskStatus::Success;
    }

    std::string _key;
};

// The counterpart of the task above: it reads the same setting, so an equal key in both names the
// same task.
class TutorialCompleteTaskAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("taskLocalizationKey", _key); }

    TaskStatus OnUpdate() override {
        // Once the battle is over its tasks have gone with their screen.
        if (ServiceLocatorContext& services = contexts().serviceLocator(); services.hasTutorialTasksController()) {
            services.tutorialTasksController().controller->CompleteTask(_key);
        }
        return TaskStatus::Success;
    }

    std::string _key;
};

// Shows or hides one element of the HUD. An entry that leaves `isActive` out hides it.
class TutorialUpdateHudViewAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("element", _element);
        fields("isActive", _isActive);
        fields("withAnimation", _withAnimation);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        IHudElementController& hud = *contexts().serviceLocator().hudElementsController().controller;
        if (_isActive) {
            // The animation setting matters only for showing; hiding does not look at it.
            hud.Show(_element, _withAnimation);
        } else {
            hud.Hide(_element);
        }
    }

    HudElement _element = HudElement::CameraControls;
    bool _isActive = false;
    bool _withAnimation = false;
};

// Like the task above, but for the guide of an element rather than the element itself. Here too
// the default is to hide.
class TutorialUpdateHudGuideAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("element", _element);
        fields("isActive", _isActive);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        IHudElementController& hud = *contexts().serviceLocator().hudElementsController().controller;
        if (_isActive) {
            hud.ShowGuide(_element);
        } else {
            hud.HideGuide(_element);
        }
    }

    HudElement _element = HudElement::CameraControls;
    bool _isActive = false;
};

// Plays a clip and, unless told otherwise, holds the tree until it has stopped. A clip that goes
// on playing therefore needs `_waitAnimationEnd` set to false.
class TutorialPlayAnimationAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("_animation", _animation);
        fields("_waitAnimationEnd", _waitAnimationEnd);
    }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        _animation->Play();
    }

    TaskStatus OnUpdate() override {
        return _waitAnimationEnd && _animation->IsPlaying() ? TaskStatus::Running : TaskStatus::Success;
    }

    Ref<ClipPlayer> _animation;
    bool _waitAnimationEnd = true;
};

class TutorialSendAiEventAction final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("eventName", _eventName); }

    void OnStart() override {
        TutorialEcsActionBase::OnStart();
        // The name is a tree variable, so its value is read at this moment and may have been set
        // by an earlier part of the tree.
        contexts().serviceLocator().tutorialEventsHistory().history->InvokeEvent(_eventName.Value());
    }

    TreeVariable<std::string> _eventName;
};

// Reports a step to analytics and succeeds on the same update, so each pass of the tree through it
// makes one event.
class TutorialReportStepFinished final : public TutorialEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("stepId", _stepId); }

    TaskStatus OnUpdate() override {
        contexts()
            .serviceLocator()
            .analyticsClient()
            .analyticsClient->CreateEvent("tutorial_core")
            ->Set("step", _stepId)
            .Complete();
        return TaskStatus::Success;
    }

    std::string _stepId;
};

// Needs no settings. It only leaves a flagged entity in the input context; ending the tutorial is
// up to whoever reads that request.
class TutorialFinishTutorAction final : public TutorialEcsActionBase {
    TaskStatus OnUpdate() override {
        contexts().input().CreateEntity().isTutorialFinishRequest(true);
        return TaskStatus::Success;
    }
};

} // namespace

void TutorialBehaviourController::Describe(Fields& fields) {
    fields.Required("_behavior", _behavior);
}

void TutorialBehaviourController::Embed(Contexts& embedded) {
    // Must come before the tree is enabled, because the tasks take the contexts from here as soon
    // as they start.
    contexts = &embedded;
    _behavior->SetEnabled(true);
}

void TutorialBehaviourController::Detach() {
    // The reference may be empty by now, in which case there is no tree left to stop.
    if (_behavior) {
        _behavior->SetEnabled(false);
    }
}

void TutorialEcsActionBase::OnStart() {
    // Looked up on the first start only; a task started again keeps the pointer it has. The tree's
    // object must carry a `TutorialBehaviourController` that has already been given its contexts.
    if (!std::exchange(_ecsInitialized, true)) {
        _contexts = Object().Get<TutorialBehaviourController>().contexts;
    }
}

// The strings are the names by which content asks for these types, so renaming a class must leave
// its string alone. A new action cannot be created by name until it has a line here.
void AddTutorialActions(ContentTypes& types) {
    types.Add<TutorialBehaviourController>("TutorialBehaviourController");
    types.Add<TutorialSpawnBotAction>("TutorialSpawnBotAction");
    types.Add<TutorialSpawnLocalPlayerAction>("TutorialSpawnLocalPlayerAction");
    types.Add<TutorialDetectPlayerReachPointAction>("TutorialDetectPlayerReachPointAction");
    types.Add<TutorialWaitForInputAction>("TutorialWaitForInputAction");
    types.Add<TutorialWaitForKillsAction>("TutorialWaitForKillsAction");
    types.Add<TutorialWaitForPointCaptureAction>("TutorialWaitForPointCaptureAction");
    types.Add<TutorialShowMessage>("TutorialShowMessage");
    types.Add<TutorialShowTaskAction>("TutorialShowTaskAction");
    types.Add<TutorialCompleteTaskAction>("TutorialCompleteTaskAction");
    types.Add<TutorialUpdateHudViewAction>("TutorialUpdateHudViewAction");
    types.Add<TutorialUpdateHudGuideAction>("TutorialUpdateHudGuideAction");
    types.Add<TutorialPlayAnimationAction>("TutorialPlayAnimationAction");
    types.Add<TutorialSendAiEventAction>("TutorialSendAiEventAction");
    types.Add<TutorialReportStepFinished>("TutorialReportStepFinished");
    types.Add<TutorialFinishTutorAction>("TutorialFinishTutorAction");
}

} // namespace Qel::Lumo::Client
