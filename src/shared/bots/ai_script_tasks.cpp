/*
 * Gives scripted opponents their effects on the battle: animations, death zones, invisibility,
 * invulnerability, boss state and script events. Changes that the room must make are composed as
 * messages and scheduled as remote calls; others are written straight to the bot's client entity.
 * Waiting tasks answer Running until their condition holds, so the tree stays on them. The sync
 * node records the stage reached on the bot, which lets another client's tree skip ahead to it.
 */
#include "base/text.h"
#include "ecs_world/service_locator_context.h"
#include "platform/animation/animator_graph.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_task.h"
#include "shared/bots/scenario_components.h"
#include "shared/bots/tutorial_events_history.h"
#include "shared/damage/agro_components.h"
#include "shared/damage/boss_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/physics/animatable_objects.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

// The tasks of scripted opponents, which change the battle around them.

namespace {

const Logger Log("AiSwitchAnimatorToStateAction");

/// Asks the room for a change.
template <class Message>
class AiRpcTask : public AiEcsActionBase {
    virtual Message Compose() = 0;

    // Succeeds as soon as the call is scheduled; it does not wait for the room to carry it out.
    // Compose runs on each update, so an override may also have effects on this client.
    TaskStatus OnEcsActionUpdate() final {
        Rpc::ScheduleRpcCall(contexts(), Compose());
        return TaskStatus::Success;
    }
};

// Addresses the object by its name in lower case, so content may write it in any case.
// AiSwitchAnimatorToStateAction sends the same command but addresses an entity by id.
class AiSetAnimatableObjectStateAction final : public AiRpcTask<AnimatableObjectCommand> {
    void Describe(Fields& fields) override {
        fields.Required("objectName", _objectName);
        fields.Required("animationState", _animationState);
    }

    AnimatableObjectCommand Compose() override {
        return {.State = AnimatorHash(_animationState), .ObjectId = Text::ToLower(_objectName)};
    }

    std::string _objectName;
    std::string _animationState;
};

class AiSetDeathZoneActiveAction final : public AiRpcTask<SetDeathZoneStateRpc> {
    void Describe(Fields& fields) override {
        fields("isEnabled", _message.IsActive);
        fields.Required("deathZoneName", _message.ZoneId);
    }

    // Content is read straight into the message, so the same one is sent on each run.
    SetDeathZoneStateRpc Compose() override { return _message; }

    SetDeathZoneStateRpc _message;
};

/// On this client it takes effect at once.
class AiSetInvisibleStateAction final : public AiRpcTask<SetInvisibleCommand> {
    void Describe(Fields& fields) override { fields("isInvisible", _isInvisible); }

    SetInvisibleCommand Compose() override {
        // Set before the message is built, so this client shows the change without waiting for the
        // room.
        Bot().isInvisible(_isInvisible);
        return {_isInvisible, BotId().Value()};
    }

    bool _isInvisible = false;
};

// Unlike the invisible state, nothing is changed on this client here; the request to the room is
// the whole effect.
class AiSetInvulnerableStateAction final : public AiRpcTask<SetInvulnerableCommand> {
    void Describe(Fields& fields) override { fields("isInvulnerable", _isInvulnerable); }
    SetInvulnerableCommand Compose() override { return {_isInvulnerable, BotId().Value()}; }

    bool _isInvulnerable = false;
};

class AiSwitchAnimatorToStateAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("animation", _animation); }

    TaskStatus OnEcsActionUpdate() override {
        // The tests stop at the first missing component, so the log names that one even if others
        // are missing too. Nothing is sent then.
        if (!Require<AnimatorStateViewControllerComponent>() || !Require<AnimatorStateViewComponent>() ||
            !Require<EntityIdentityComponent>()) {
            return TaskStatus::Failure;
        }
        Rpc::ScheduleRpcCall(contexts(),
                             AnimatableObjectCommand{.State = AnimatorHash(_animation), .EntityId = BotId().Value()});
        return TaskStatus::Success;
    }

    template <class Record>
    bool Require() const {
        if (!Bot().Has<Record>()) {
            Log.Error("Entity is missing {0} component", ComponentType::Of<Record>().RecordName());
        }
        return Bot().Has<Record>();
    }

    std::string _animation;
};

// Has no time limit: it keeps Running for as long as the animator is in some other state. The name
// is hashed in the same way as in the tasks that set a state, so the same text can be used for
// both.
class AiWaitForAnimationState final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("animation", _animation); }

    TaskStatus OnEcsActionUpdate() override {
        return Bot().animatorStateView().view->IsInState(AnimatorHash(_animation)) ? TaskStatus::Success
                                                                                   : TaskStatus::Running;
    }

    std::string _animation;
};

// Sets a flag on the client's entity; no message goes to the room.
class AiTargetedByBossStateSetAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("isActive", _isActive); }

    TaskStatus OnEcsActionUpdate() override {
        Bot().isBossTargetingEnabled(_isActive);
        return TaskStatus::Success;
    }

    bool _isActive = false;
};

/// Tells the turret boss's animation whether it is awake, from a value or from the tree's "BossState"; it succeeds
/// while the boss is awake.
class AiBigTurretBossStateSetAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("isActive", _isActive); }

    TaskStatus OnEcsActionUpdate() override {
        const BigTurretBossState state = _isActive.Value() ? BigTurretBossState::Active : BigTurretBossState::Sleep;
        // Replaced only when missing or different, so that running the task on each tick does not
        // count as a change each time.
        if (!Bot().hasBigTurretBossState() || Bot().bigTurretBossState().value != state) {
            Bot().ReplaceBigTurretBossState({state});
        }
        // Putting the boss to sleep is thus a failure to the tree, even though the state was
        // written.
        return SuccessIf(state == BigTurretBossState::Active);
    }

    TreeVariable<bool> _isActive;
};

/// Whether the bot was hurt lately.
class AiUnderAgroCondition final : public AiConditionBase {
    // Agro is kept on the server's entity of the bot, not on the client's. A missing entity or
    // component counts as not hurt.
    TaskStatus OnUpdate() override {
        const ServerEntity* twin = server().FindEntity(BotId());
        return SuccessIf(twin && twin->hasAgroSelf() && twin->agroSelf().amount != 0);
    }
};

/// Raises an event of the battle's script, or waits for it.
template <bool Raises>
class AiEventTask final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("eventName", _eventName); }

    // Both forms end on the same test of the shared history. The raising form records its event
    // first; the waiting form answers Running until the event is found there, so an event raised
    // before the wait began also ends it.
    TaskStatus OnEcsActionUpdate() override {
        TutorialEventsHistory& history = *contexts().serviceLocator().tutorialEventsHistory().history;
        if constexpr (Raises) {
            history.InvokeEvent(_eventName.Value());
        }
        return history.HasEvent(_eventName.Value()) ? TaskStatus::Success : TaskStatus::Running;
    }

    TreeVariable<std::string> _eventName;
};

/// Stands before a stage of a script, as the first child of a selector, and records that the stage was reached. After
/// the bot has moved to another client it succeeds, and so skips its stage, unless it is the one recorded last.
class AiNetworkSyncNode final : public AiEcsActionBase {
    TaskStatus OnEcsActionUpdate() override {
        const int agent = client().localPlayer().Id.Value();
        // Suppose client 1 last recorded node 7 and client 2 takes over. Nodes 3 and 5 see another
        // agent and another id, so they succeed and their stages are skipped. Node 7 matches,
        // records client 2 and fails, so its stage runs; from then on the agents agree and later
        // stages run as usual. This needs node ids that are the same on both clients.
        if (const auto* sync = Bot().Find<AiNetworkSyncComponent>();
            sync && sync->lastControllingAgent != agent && sync->lastSyncNodeId != Id()) {
            return TaskStatus::Success;
        }
        Bot().ReplaceAiNetworkSync({Id(), agent});
        // Failure makes the selector go on to its next child, the stage itself.
        return TaskStatus::Failure;
    }
};

} // namespace

// The event task is registered twice: false waits for an event, true raises it.
void AddScriptTasks(ContentTypes& types) {
    types.Add<AiSetAnimatableObjectStateAction>("AiSetAnimatableObjectStateAction");
    types.Add<AiSetDeathZoneActiveAction>("AiSetDeathZoneActiveAction");
    types.Add<AiSetInvisibleStateAction>("AiSetInvisibleStateAction");
    types.Add<AiSetInvulnerableStateAction>("AiSetInvulnerableStateAction");
    types.Add<AiSwitchAnimatorToStateAction>("AiSwitchAnimatorToStateAction");
    types.Add<AiWaitForAnimationState>("AiWaitForAnimationState");
    types.Add<AiTargetedByBossStateSetAction>("AiTargetedByBossStateSetAction");
    types.Add<AiBigTurretBossStateSetAction>("AiBigTurretBossStateSetAction");
    types.Add<AiUnderAgroCondition>("AiUnderAgroCondition");
    types.Add<AiEventTask<false>>("AiWaitForEventAction");
    types.Add<AiEventTask<true>>("SendAiEventFromBotBehaviour");
    types.Add<AiNetworkSyncNode>("AiNetworkSyncNode");
}

} // namespace Qel::Lumo::Shared
