/*
 * Launches a robot into a leap on its client and lets the server follow. Use computes a start
 * velocity and a gravity from the jump's settings, stores them in the ability's state and selects
 * the Jump move behaviour, which ClientEnrichAbility must have registered on the character before.
 * That behaviour then steers, adjusts gravity and watches for the ground; on landing it restores
 * the old gravity, drops the state and reports to the server by RPC. The server systems switch the
 * active flag and the damage factor with activation and deactivation, and turn the report into a
 * deactivation request.
 */
#include "shared/abilities/jump_ability.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/input/input_components.h"
#include "shared/motion/move_behaviour.h"
#include "shared/motion/physics_utils.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/rpc.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/targeting/parabolic_trajectory.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

namespace MoveBehaviours = PhysicsMoveBehaviourCollectionComponentCompanion;
using PhysicsUtils::VelocityOf;

// Accepts only the exact name of a value. A text that the parser lets through in another spelling
// fails the comparison with EnumName and becomes Velocity, as does an unknown one, so a bad
// balance entry does not throw here.
JumpDirection ConvertStringToJumpDirection(const std::string& text) {
    const auto direction = TryParseEnum<JumpDirection>(text);
    return direction && EnumName(*direction) == text ? *direction : JumpDirection::Velocity;
}

/// A player's sight is the camera; a bot has one of its own.
Vector3 GetStickDirection(const ClientEntity& character) {
    if (!character.hasInput() || !character.hasSight()) {
        return Vector3::Zero;
    }
    const Vector2 stick = character.input().MoveDirection;
    // The stick's y becomes z, so that the two axes lie in the ground plane before the sight turns
    // them. A stick of (0, 1) gives (0, 0, 1) under a sight without rotation. Flattening
    // afterwards keeps a raised or lowered camera from tilting the leap.
    return Vector3Utils::ToLateralNormalized(character.sight().transform->Rotation() * Vector3{stick.x, 0, stick.y});
}

// The results differ in length: a velocity has its speed, the others are unit vectors or zero.
// GetJumpDestinationPosition normalises them, so only the direction counts. The type travels as a
// plain number, and one that matches no case ends in the exception.
Vector3 GetJumpDirection(const ClientEntity& character, std::uint32_t jumpDirectionType) {
    switch (static_cast<JumpDirection>(jumpDirectionType)) {
    case JumpDirection::Velocity:
        return VelocityOf(character);
    case JumpDirection::Body:
        return character.bodyRotation().value * Vector3::Forward;
    case JumpDirection::Tower:
        return character.towerRotation().value * Vector3::Forward;
    case JumpDirection::Stick:
        return GetStickDirection(character);
    case JumpDirection::Zero:
        return Vector3::Zero;
    }
    throw LumoException(Format("Unexpected jump direction: {0}", jumpDirectionType));
}

Vector3 GetJumpDestinationPosition(Vector3 source, Vector3 direction, float jumpDistance) {
    constexpr float Negligible = 0.01F;
    // Returning the source makes the leap go straight up. The first limit applies to the squared
    // length, so directions shorter than 0.1 count as none. For a direction of (3, 0, 4) and a
    // distance of 10 the landing point is the source plus (6, 0, 8).
    return LengthSquared(direction) < Negligible || jumpDistance < Negligible
               ? source
               : source + Vector3Utils::ToLateralNormalized(direction) * jumpDistance;
}

/// Carries a leap to its landing. The robot steers in the air as it does when it falls.
class JumpAbilityBaseMoveBehaviour : public IPhysicsMoveBehaviour {
public:
    explicit JumpAbilityBaseMoveBehaviour(ClientEntity& ability) : _ability(ability) {}

    PhysicsImmunityKind Immunity() const final { return PhysicsImmunityKind::Speed; }
    // A leap has to leave the ground, so the robot must not be held to it.
    bool SnapToGround() const final { return false; }

    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) final {
        // The ability may have gone, or its state may have been removed, while the character still
        // has this behaviour selected. There is no leap to carry on then, so the behaviour
        // deselects itself.
        if (!_ability || !_ability->hasJumpAbilityState()) {
            entity.RemovePhysicsMoveBehaviour();
            return;
        }
        JumpAbilityStateComponent& state = _ability->jumpAbilityState();
        state.timeInJump += deltaTime;
        // Right after take-off the robot can still count as grounded, and without the delay the
        // leap would end as it began. With a delay of 0.2 and steps of 0.1 the ground is ignored
        // in the first step and looked at from the second.
        if (state.timeInJump >= _ability->jumpAbility().groundCheckDelay && entity.hasGrounded()) {
            // StopJump removes the state that the local reference points to, so nothing after it
            // may use that reference. OnLanded gets only the character, and the return keeps Fly
            // from running.
            StopJump(contexts, entity);
            OnLanded(entity);
            return;
        }
        // Air control comes first so that what Fly writes to velocity, gravity and speed limit has
        // the last word. A character without a free fall behaviour flies on without steering.
        if (auto* airControl = MoveBehaviours::FindPhysicsBehaviour(entity, PhysicsMoveBehaviourKind::FreeFall)) {
            airControl->Execute(contexts, entity, input, deltaTime);
        }
        Fly(entity, state, deltaTime);
    }

private:
    virtual void Fly(ClientEntity& character, const JumpAbilityStateComponent& state, float deltaTime) const = 0;
    virtual void OnLanded(ClientEntity& /*character*/) const {}

    void StopJump(Contexts& contexts, ClientEntity& character) const {
        // The old gravity has to be read before the state is removed below, since it is kept
        // nowhere else.
        character.ReplaceGravity({_ability->jumpAbilityState().originalGravity});
        character.RemovePhysicsMoveBehaviour();
        _ability->RemoveJumpAbilityState();
        // The server knows the ability by the mirror's id, and the activation number tells it
        // which leap has landed, as a second one may have started since. Without a mirror or an
        // activation there is nothing to refer to, and no message is sent.
        if (const ServerEntity* mirror = FindTwin(*_ability, contexts); mirror != nullptr && mirror->hasActivation()) {
            Rpc::ScheduleRpcCall(contexts, StopJumpAbilityRPC{mirror->entityIdentity().value.Value(),
                                                              mirror->activation().activationNumber});
        }
    }

    Ref<ClientEntity> _ability;
};

class JumpAbilityMoveBehaviour final : public JumpAbilityBaseMoveBehaviour {
public:
    using JumpAbilityBaseMoveBehaviour::JumpAbilityBaseMoveBehaviour;

private:
    void Fly(ClientEntity& character, const JumpAbilityStateComponent& state, float) const override {
        // Starts from the stored gravity each time, not from the character's current one, so the
        // factor does not pile up from frame to frame. A stored gravity of 20 and a factor of 1.5
        // give 20 on the way up and 30 on the way down.
        character.ReplaceGravity({state.gravity * (VelocityOf(character).y < 0 ? state.fallGravityMul : 1)});
        character.ReplaceMaxLateralSpeed({state.jumpSpeed});
    }

    // Takes away the speed of the leap so that the robot stands where it lands. The hover variant
    // does not override this and keeps its velocity.
    void OnLanded(ClientEntity& character) const override { VelocityCompanion::SetVelocity(character, Vector3::Zero); }
};

class JumpAbilityHoverMoveBehaviour final : public JumpAbilityBaseMoveBehaviour {
public:
    using JumpAbilityBaseMoveBehaviour::JumpAbilityBaseMoveBehaviour;

private:
    /// The share of its horizontal speed that the rising robot loses in a second.
    static constexpr float StopSpeed = 5;

    void Fly(ClientEntity& character, const JumpAbilityStateComponent& state, float deltaTime) const override {
        const Vector3 velocity = VelocityOf(character);
        if (velocity.y >= 0) {
            // Only the horizontal part fades, because the target has the same y. A step of 0.02
            // seconds gives a share of 0.1, which turns a horizontal speed of 10 into 9.
            VelocityCompanion::SetVelocity(character, Lerp(velocity, Vector3{0, velocity.y, 0}, deltaTime * StopSpeed));
            character.ReplaceGravity({state.gravity});
            return;
        }
        if (auto* hover = character.view().Controller->Transform().Find<IHoverMovement>()) {
            hover->SetMaxSpeed();
        }
        // The descent is based on the gravity from before the leap, unlike the plain jump, which
        // scales the gravity of the leap itself.
        character.ReplaceGravity({state.originalGravity * state.fallGravityMul});
    }
};

// Any type other than HoverJump gets the plain jump. The ability must already have its jump
// component, as the type is read from it.
AnyRef<IPhysicsMoveBehaviour> CreatePhysicsMoveBehaviour(ClientEntity& ability) {
    if (static_cast<JumpAbilityTypes>(ability.jumpAbility().jumpAbilityType) == JumpAbilityTypes::HoverJump) {
        return std::make_shared<JumpAbilityHoverMoveBehaviour>(ability);
    }
    return std::make_shared<JumpAbilityMoveBehaviour>(ability);
}

class ServerJumpAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit ServerJumpAbilityOnActivateSystem(Contexts& contexts)
        : _activated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::JumpAbility, ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        constexpr float Border = 0.001F;
        for (ServerEntity& ability : _activated) {
            ability.isActive(true);
            // A factor within 0.001 of 1 changes nothing worth a component: 1.0005 is passed over,
            // 1.25 is set. It is replaced, not added, since a second leap can be activated while
            // the factor of the first is still there.
            if (const float factor = ability.jumpAbility().damageMod; std::abs(factor - 1) > Border) {
                ability.ReplaceDamageFactorOf({ability.parent().Value, factor});
            }
        }
    }

private:
    Group<ServerEntity>& _activated;
};

class ServerJumpAbilityOnDeactivateSystem final : public IExecuteSystem {
public:
    // A leap that is confirmed in the frame in which the last one ends stays on.
    explicit ServerJumpAbilityOnDeactivateSystem(Contexts& contexts)
        : _deactivated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::JumpAbility, ServerMatcher::DeactivatedInThisFrame)
                  .NoneOf(ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _deactivated) {
            ability.isActive(false);
            // The component is missing when the factor was close to 1, so the removal has to cope
            // with that.
            EntityUtils::SafeRemoveComponent<DamageFactorOfComponent>(ability);
        }
    }

private:
    Group<ServerEntity>& _deactivated;
};

/// Ends a jump when its client reports the landing of the latest leap.
class ServerJumpAbilityCustomDeactivateSystem final : public ServerNetworkMessageHandlerBase<StopJumpAbilityRPC> {
public:
    explicit ServerJumpAbilityCustomDeactivateSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                const StopJumpAbilityRPC& message) override {
        ServerEntity* ability = _contexts.server().FindEntity(RukEntityId(message.EntityId));
        // The id comes from a client's message and may name an entity that is gone or is no jump.
        // The player and the activation number are handed on, so that the request can be judged by
        // who sent it and for which leap.
        if (ability != nullptr && ability->hasJumpAbility()) {
            ActivationUtils::RequestDeactivationByClient(_contexts, *ability, playerId, message.ActivationNumber);
        }
    }

    Contexts& _contexts;
};

} // namespace

// Tells whether the jump behaviour is the one selected now. The ability's own state is no proof of
// that, so callers that need to know whether a leap is under way test both.
bool IsLeaping(const ClientEntity& character) {
    return character.hasPhysicsMoveBehaviour() &&
           character.physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::Jump;
}

JumpAbilityBehavior& JumpAbilityBehavior::Instance() {
    static JumpAbilityBehavior instance;
    return instance;
}

// A client that only watched a leap keeps its state, which must not ground a bot that it takes over later.
bool JumpAbilityBehavior::IsAbilityCanBeUsed(Contexts&, ClientEntity& character, ClientEntity& ability) const {
    // A leap from the ground sets isCanJumpAgain, so one more is allowed in the air. The second
    // leap clears it, and a third is refused until the landing removes the state. A leap that
    // starts off the ground does not allow a second.
    return !ability.hasJumpAbilityState() || !IsLeaping(character) || ability.jumpAbilityState().isCanJumpAgain;
}

void JumpAbilityBehavior::Use(Contexts&, ClientEntity& character, ClientEntity& ability) {
    const JumpAbilityComponent& jump = ability.jumpAbility();
    const Vector3 source = character.position().value;
    const Vector3 destination =
        GetJumpDestinationPosition(source, GetJumpDirection(character, jump.jumpDirection), jump.jumpDistance);
    // The last argument is the height of the peak in world space, hence the addition of source.y:
    // a robot at 2 with a jump height of 5 peaks at 7.
    const auto launch = ParabolicTrajectoryUtils::CalcVelocityAndGravity_OldAndNotExactlyCorrect(
        source, destination, jump.jumpLateralSpeed, source.y + jump.jumpHeight);
    // Settings without a height or a speed can lead to a gravity that is infinite or not a number.
    // The check stands before the first write, so a failed launch leaves character and ability as
    // they were.
    if (!std::isfinite(launch.gravity)) {
        throw LumoException("A jump needs a height and a lateral speed.");
    }

    // Must be worked out before the state is replaced below, as it depends on the old one. A
    // leftover state without a running leap counts as a first leap.
    const bool isSecondLeap = ability.hasJumpAbilityState() && IsLeaping(character);
    // In a second leap the character's gravity is already that of the first, so the original is
    // carried over from the old state; reading it from the character would make the landing
    // restore the wrong one. The time in the jump is not listed and starts from its default.
    ability.ReplaceJumpAbilityState({
        .isCanJumpAgain = !isSecondLeap && character.hasGrounded(),
        .gravity = launch.gravity,
        .originalGravity = isSecondLeap ? ability.jumpAbilityState().originalGravity : character.gravity().Value,
        .jumpSpeed = jump.jumpLateralSpeed,
        .fallGravityMul = jump.fallGravityMod,
    });
    character.ReplaceVelocity({launch.startVelocity});
    // Only the kind is stored here. The behaviour object itself was registered for this kind when
    // the ability was set up on the client.
    character.ReplacePhysicsMoveBehaviour({PhysicsMoveBehaviourKind::Jump});
}

CooldownDescription JumpAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return MultipleCooldown(context);
}

void JumpAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // The name is turned into its enum value once, here on the server, and sent as a number that
    // GetJumpDirection casts back.
    const JumpDirection direction =
        ConvertStringToJumpDirection(balance.Get([](auto& row) { return row.JumpDirection; }));
    context.Ability.isDisableResetCooldownOnDeactivation(true);
    EntityUtils::GetOrAdd<JumpAbilityComponent>(context.Ability, ReplicationKind::Public) = {
        .jumpDirection = static_cast<std::uint32_t>(direction),
        .jumpHeight = balance.Get([](auto& row) { return row.JumpHeight; }),
        .jumpDistance = balance.Get([](auto& row) { return row.JumpDistance; }),
        .jumpLateralSpeed = balance.Get([](auto& row) { return row.JumpLateralSpeed; }),
        .fallGravityMod = balance.Get([](auto& row) { return row.FallGravityMod; }),
        .groundCheckDelay = balance.Get([](auto& row) { return row.GroundCheckDelay; }),
        .jumpAbilityType = balance.Get([](auto& row) { return row.JumpAbilityType; }),
        .damageMod = balance.Get([](auto& row) { return row.DamageMod; }),
    };
}

void JumpAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    ClientEntity& ability = context.AbilityOnClient;
    // Has to come before the behaviour is created, because the choice between plain and hover jump
    // reads this component.
    ability.ReplaceJumpAbility(context.AbilityOnServer.jumpAbility());
    MoveBehaviours::DefinePhysicsBehaviour(context.CharacterOnClient, PhysicsMoveBehaviourKind::Jump,
                                           CreatePhysicsMoveBehaviour(ability));
    // The slot is optional; a robot whose view has none gets no mount point and can still jump.
    if (const auto* slot =
            context.CharacterOnClient.view().Controller->Transform().Find<CharacterAbilityEngineSlot>()) {
        ability.AddMountPoint({slot->Transform()});
    }
}

const AbilityId& JumpAbilityEngineDescription::Id() const {
    return Abilities::Jump;
}

// Only server systems are registered. The client's part is called through JumpAbilityBehavior and
// the move behaviour set up in ClientEnrichAbility.
void ServerJumpAbilityGameModule::Init(Contexts& contexts, ServerGamePipeline& pipeline) {
    pipeline.serviceAbility.Add<ServerJumpAbilityOnActivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerJumpAbilityOnDeactivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerJumpAbilityCustomDeactivateSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
