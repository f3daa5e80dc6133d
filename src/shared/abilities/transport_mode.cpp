/*
 * Gives a robot a timed mode with its own movement, which ends early when the robot runs into
 * something. On the server, activation sets the duration and a damage factor, and deactivation
 * takes the factor off; on the client the same two moments switch the movement behaviour on and
 * off. While the mode is active, the client searches around the mount point and sends a stop with
 * the activation's number, which the server checks before it ends the mode. The ability arrives
 * either through the factory, with numbers from the balance, or from a template, with numbers from
 * the scene. Both ways have to supply settings, a movement behaviour and a mount point.
 */
#include "shared/abilities/transport_mode.h"

#include <cmath>

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/template_abilities.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/rpc.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/targeting/sight.h"
#include "shared/teams/team_obstacles.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.TransportMode.TransportModeAbilityFactory");
const Logger
    InitLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.TransportMode.ClientTransportModeInitAbilitySystem");

namespace MoveBehaviours = PhysicsMoveBehaviourCollectionComponentCompanion;

// Limits how many colliders within the radius are judged in one check of a robot.
constexpr int MaxColliders = 10;
/// Layers 0, 7, 8 and 10: the ground and walls, hit boxes, robots and shields.
constexpr LayerMask ObstacleMask{1409};

/// Full at a standstill and none at the top speed, flat at both ends: 1 - 3r² + 2r³.
Curve DefaultAccelerationCurve() {
    // Time on this curve is speed as a share of the top speed, as GetAcceleration passes it in. At
    // half the top speed the formula gives 1 - 0.75 + 0.25 = 0.5 of the greatest acceleration.
    return Curve({{.time = 0, .value = 1}, {.time = 1, .value = 0}});
}

// Adds no code; the template argument ties the base to this type, whose instance SetUpOnServer
// hands to the abilities.
class TransportModeServerActivationRestriction final
    : public WhileActiveRestriction<TransportModeServerActivationRestriction> {};

// Shared by the template path, in InitAbility, and the factory path, in ServerEnrichAbility, so
// that both kinds of ability follow the same activation rules. The settings component has to be on
// the ability before.
void SetUpOnServer(ServerEntity& ability) {
    ability.ReplaceActivationRestriction(
        {AnyRef<IActivationRestriction>::Static(TransportModeServerActivationRestriction::Instance())});
    ability.isDisableResetCooldownOnDeactivation(true);
    ReplicationUtils::AddReplication<TransportModeAbilityComponent>(ability, ReplicationKind::Public);
}

// Null stands for two cases, no description and one of another type. The second is logged here,
// with the type's runtime name; callers treat both alike and use defaults.
const TransportModeAbilityEngineDescription* GetDescription(const ClientEntity& abilityOnClient) {
    const IAbilityDescription* original = AbilityFactoryUtils::FindOriginalDescription(abilityOnClient);
    if (const auto* typed = dynamic_cast<const TransportModeAbilityEngineDescription*>(original)) {
        return typed;
    }
    if (original != nullptr) {
        Log.Error("Ability description '{0}' is not a 'TransportModeAbilityEngineDescription'.",
                  typeid(*original).name());
    }
    return nullptr;
}

// An unset pivot is a warning and an exception an error, but both end in `fallback`, so the caller
// gets an object either way.
SceneObject& PivotOf(const TransportModeAbilityEngineDescription& description, SceneObject& fallback,
                     const Logger& log) {
    try {
        if (description.collisionCenterPivot) {
            return *description.collisionCenterPivot;
        }
        log.Warn("TransportMode collision center pivot not set. Character position will used as fallback.");
    } catch (const std::exception&) {
        log.Error(std::current_exception(), "Error on get TransportMode collision center pivot zone pivot. Character "
                                            "position will used as fallback.");
    }
    return fallback;
}

// For the factory path, where the description may be null. The template path has a description in
// hand and calls PivotOf directly.
SceneObject& GetMountPoint(SceneObject& ownerTransform, const TransportModeAbilityEngineDescription* description) {
    if (description == nullptr) {
        Log.Warn("TransportMode description pivot not set. Character position will used as fallback.");
        return ownerTransform;
    }
    return PivotOf(*description, ownerTransform, Log);
}

// A description without a slot component belongs to the default slot and so can still be matched
// to an ability there.
std::uint32_t SlotOf(const SceneComponent& description) {
    const auto* slot = description.Object().Find<AbilityEngineSlotNumber>();
    return slot != nullptr ? slot->slotNumber : AbilityEngineSlotNumber::DefaultSlotNumber;
}

// Stores the behaviour under its kind without switching to it. The robot moves by it after
// ClientTransportModeAbilityOnActivateSystem has set that kind.
void DefineMoveBehaviour(ClientEntity& character, float turnSpeed, Curve curve, float maxAcceleration, float maxSpeed) {
    MoveBehaviours::DefinePhysicsBehaviour(
        character, PhysicsMoveBehaviourKind::TransportMode,
        std::make_shared<TransportModeAbilityMoveBehavior>(turnSpeed, std::move(curve), maxAcceleration, maxSpeed));
}

// The cast yields null both for a missing behaviour and for one of another type, so callers have
// one case to test.
TransportModeAbilityMoveBehavior* FindMoveBehaviour(const ClientEntity& character) {
    return dynamic_cast<TransportModeAbilityMoveBehavior*>(
        MoveBehaviours::FindPhysicsBehaviour(character, PhysicsMoveBehaviourKind::TransportMode));
}

class ServerTransportModeInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerTransportModeInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasTransportModeAbility) {}

private:
    // The template path on the server: the blueprint has the settings already, unlike the factory
    // path, which computes them from the balance. The cooldown's description is replicated in
    // addition.
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        ability.ReplaceTransportModeAbility(blueprint.transportModeAbility());
        SetUpOnServer(ability);
        ReplicationUtils::AddReplication<CooldownDescriptionComponent>(ability, ReplicationKind::Public);
    }
};

class ServerTransportModeAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit ServerTransportModeAbilityOnActivateSystem(Contexts& contexts)
        : _activated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::TransportModeAbility, ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _activated) {
            const TransportModeAbilityComponent& mode = ability.transportModeAbility();
            // Both numbers start at the full duration. Replacing instead of adding lets a new
            // activation start from the full time, even if the component of the last one is still
            // there.
            ability.ReplaceAutoDeactivate({mode.duration, mode.duration});
            // The component sits on the ability but names the robot, its parent, as the one
            // concerned.
            ability.ReplaceDamageFactorOf({ability.parent().Value, mode.damageReduction});
        }
    }

private:
    Group<ServerEntity>& _activated;
};

class ServerTransportModeAbilityOnDeactivateSystem final : public IExecuteSystem {
public:
    explicit ServerTransportModeAbilityOnDeactivateSystem(Contexts& contexts)
        : _deactivated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::TransportModeAbility, ServerMatcher::DeactivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _deactivated) {
            // The factor goes in the frame of the deactivation, whether time ran out or a client
            // reported a collision. Without this the robot would keep it after the mode.
            EntityUtils::SafeRemoveComponent<DamageFactorOfComponent>(ability);
        }
    }

private:
    Group<ServerEntity>& _deactivated;
};

/// Ends the mode of a robot that its client saw run into something, unless the stop is for an older activation.
class ServerTransportModeAbilityCustomDeactivateSystem final
    : public ServerNetworkMessageHandlerBase<StopTransportModeAbilityRPC> {
public:
    explicit ServerTransportModeAbilityCustomDeactivateSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                const StopTransportModeAbilityRPC& message) override {
        ServerEntity* ability = _contexts.server().FindEntity(RukEntityId(message.EntityId));
        // A stop may arrive when the mode has already run out or the ability is gone; it is
        // dropped then.
        if (ability != nullptr && ability->isActive()) {
            // The number goes along because the entity id is the same for each activation: a stop
            // meant for activation 3 can't otherwise be told from one for activation 4.
            ActivationUtils::RequestDeactivationByClient(_contexts, *ability, playerId, message.ActivationNumber);
        }
    }

    Contexts& _contexts;
};

/// Notes the transport modes that come from templates, since no factory finishes those.
class ClientTransportModeScheduleInitAbilitySystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    // The final `true` restricts this to abilities without a kind code. The others get their
    // settings and mount point in ClientEnrichAbility and would be set up twice.
    explicit ClientTransportModeScheduleInitAbilitySystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::Ability.Added(), &ServerEntity::hasTransportModeAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddClientTransportModeInitAbilityRequest({id}); },
              true) {}
};

class ClientTransportModeInitAbilitySystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit ClientTransportModeInitAbilitySystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(contexts, ClientMatcher::ClientTransportModeInitAbilityRequest,
                                          [](const ClientEntity& request) {
                                              return request.clientTransportModeInitAbilityRequest().abilityEntityId;
                                          }) {}

private:
    // Copies the settings first and looks for the mount point afterwards, so an ability whose
    // robot has no view still has its settings. Without a mirror there is nothing to copy.
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        if (mirror == nullptr) {
            return;
        }
        ability.ReplaceTransportModeAbility(mirror->transportModeAbility());
        ClientEntity* character = _contexts.client().FindEntity(mirror->parent().Value);
        if (character == nullptr || !character->hasView()) {
            InitLog.Error(
                "TransportMode ability parent does not has view. Possible wrong execution order? (parent={0})",
                character != nullptr ? LogUtils::DumpSignificantEntity(*character, _contexts.client()) : "none");
            return;
        }
        SceneObject& view = character->view().Controller->Transform();
        for (const auto* description : view.FindAllInChildren<TransportModeAbilityEngineDescription>()) {
            // The first description in the ability's slot wins. If none matches, the ability stays
            // without a mount point, and ClientTransportModeBreakSystem leaves it out.
            if (SlotOf(*description) == ability.characterSlotNumber().value) {
                ability.ReplaceMountPoint({PivotOf(*description, view, InitLog)});
                return;
            }
        }
    }
};

class ClientTransportModeAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit ClientTransportModeAbilityOnActivateSystem(Contexts& contexts)
        : _client(contexts.client()), _activated(_client.GetGroup(ClientMatcher::AllOf(
                                          ClientMatcher::TransportModeAbility, ClientMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (const ClientEntity& ability : _activated) {
            ClientEntity* character = _client.FindEntity(ability.parent().Value);
            if (character == nullptr) {
                continue;
            }
            // Switches the robot over by kind; the behaviour itself was defined when the ability
            // was set up.
            character->ReplacePhysicsMoveBehaviour({PhysicsMoveBehaviourKind::TransportMode});
            if (TransportModeAbilityMoveBehavior* behaviour = FindMoveBehaviour(*character)) {
                // Forwards or backwards is settled here at the start. Execute keeps to that
                // choice, so looking around during the mode doesn't flip the direction of travel.
                behaviour->UpdateReverseState(*character);
            }
        }
    }

private:
    ClientContext& _client;
    Group<ClientEntity>& _activated;
};

class ClientTransportModeAbilityOnDeactivateSystem final : public IExecuteSystem {
public:
    explicit ClientTransportModeAbilityOnDeactivateSystem(Contexts& contexts)
        : _client(contexts.client()),
          _deactivated(_client.GetGroup(
              ClientMatcher::AllOf(ClientMatcher::TransportModeAbility, ClientMatcher::DeactivatedInThisFrame))) {}

    void Execute() override {
        for (const ClientEntity& ability : _deactivated) {
            if (ClientEntity* character = _client.FindEntity(ability.parent().Value)) {
                // With the component gone, the robot is no longer held to the transport mode's
                // movement, and IsAbilityCanBeUsed stops seeing it as in the mode.
                EntityUtils::SafeRemoveComponent<PhysicsMoveBehaviourComponent>(*character);
            }
        }
    }

private:
    ClientContext& _client;
    Group<ClientEntity>& _deactivated;
};

/// On every client: a robot in transport mode that meets a wall or another robot asks the room to end the mode, once
/// an activation.
class ClientTransportModeBreakSystem final : public IExecuteSystem {
public:
    explicit ClientTransportModeBreakSystem(Contexts& contexts)
        : _contexts(contexts),
          _active(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::TransportModeAbility,
                                                                  ServerMatcher::Activation, ServerMatcher::Active))) {
        // The list is reused between checks. Room for 20 means that a query with no more results
        // than that needs no new memory.
        _colliders.reserve(MaxColliders * 2);
    }

    void Execute() override {
        for (const ServerEntity& mirror : _active) {
            Check(mirror);
        }
    }

private:
    // Works on the pair of entities: the mirror tells which activation is running, the client's
    // ability has the mount point, the radius and the record of the stop already sent.
    void Check(const ServerEntity& mirror) {
        ClientContext& client = _contexts.client();
        ClientEntity* ability = client.FindEntity(mirror.entityIdentity().value);
        const std::uint32_t activation = mirror.activation().activationNumber;
        // No pivot means no centre to search from. A stop recorded for activation 4 keeps 4 from
        // being reported again, while a later activation 5 is checked afresh.
        if (ability == nullptr || !ability->hasMountPoint() || !ability->mountPoint().pivot ||
            (ability->hasTransportModeAbilityStopped() &&
             ability->transportModeAbilityStopped().activationNumber == activation)) {
            return;
        }
        const ClientEntity* character = client.FindEntity(mirror.parent().Value);
        if (character == nullptr || character->hasDead()) {
            return;
        }
        const ServerEntity* ownerActor = _contexts.server().FindActor(mirror.ownerId().Value);
        // The actor's own id is preferred, with the raw owner id as a substitute when no actor is
        // found. It serves both the ally test and the recognition of the robot's own parts.
        const RukActorId owner = ownerActor != nullptr ? ownerActor->actor().ActorId : mirror.ownerId().Value;
        const SceneObject& pivot = *ability->mountPoint().pivot;
        const Vector3 center = pivot.Position();
        // Taken from the client's component: on the factory path the server's radius is 0, and
        // ClientEnrichAbility puts the real one here.
        const float radius = ability->transportModeAbility().radius;
        const LayerMask mask = ProjectileUtils::GetAdditionalObstacleMask(ObstacleMask);
        pivot.World().Get<PhysicsWorld>().CollidersNear({center, Vector3::One * radius}, mask, Triggers::Hit,
                                                        _colliders);
        const bool isAlly = EcsTeamExtensions::IsUnionToLocalPlayer(_contexts, owner);
        int examined = 0;
        // Stops at the first collider that ends the mode, since one is enough for the request.
        for (const Collider* collider : _colliders) {
            if (examined == MaxColliders) {
                break;
            }
            // The query is only a first selection; what counts is the collider's nearest point.
            // With a radius of 2, a wall whose nearest point is 2.5 away is passed over, and it
            // doesn't use up one of the ten places either.
            if (Distance(collider->ClosestPoint(center), center) > radius) {
                continue;
            }
            ++examined;
            if (IsStopping(*collider, owner, isAlly)) {
                Stop(*ability, mirror, activation);
                return;
            }
        }
    }

    // After the objects that projectiles skip, anything without an entity stops the robot, such as
    // a bare wall, and so does an entity without an owner or with another one. Parts with the
    // robot's own owner id don't, or the robot would stop itself at once.
    static bool IsStopping(const Collider& collider, RukActorId owner, bool isAlly) {
        if (ProjectileUtils::IsSkipObject(collider.Object(), isAlly)) {
            return false;
        }
        const ClientEntity* entity = ClientEntityUtil::FindViewEntityInParent(collider.Object());
        return entity == nullptr || !entity->hasOwnerId() || entity->ownerId().Value != owner;
    }

    // Records the activation along with the call, so the next frame doesn't send the stop again
    // while the answer is under way. The mode isn't ended here; that is up to the server.
    void Stop(ClientEntity& ability, const ServerEntity& mirror, std::uint32_t activation) {
        ability.ReplaceTransportModeAbilityStopped({activation});
        Rpc::ScheduleRpcCall(_contexts, StopTransportModeAbilityRPC{mirror.entityIdentity().value.Value(), activation});
    }

    Contexts& _contexts;
    Group<ServerEntity>& _active;
    std::vector<Collider*> _colliders;
};

} // namespace

// Shared by all transport modes, so state of a single robot belongs in
// TransportModeAbilityMoveBehavior or on the entities.
TransportModeAbilityBehavior& TransportModeAbilityBehavior::Instance() {
    static TransportModeAbilityBehavior instance;
    return instance;
}

bool TransportModeAbilityBehavior::IsAbilityCanBeUsed(Contexts&, ClientEntity& character, ClientEntity&) const {
    // A robot without a movement component isn't in the mode; the component may also name another
    // kind, so its presence alone proves nothing.
    const bool isInMode = character.hasPhysicsMoveBehaviour() &&
                          character.physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::TransportMode;
    return character.hasGrounded() && !isInMode;
}

// Defines the movement from the scene description's numbers, where ClientEnrichAbility takes turn
// speed, acceleration and top speed from the balance. Without a description of the right type the
// robot's behaviours stay as they are.
void TransportModeAbilityBehavior::EmbedToCharacter(const Model::LumoGameConfig&, Contexts&, ClientEntity& character,
                                                    ClientEntity& ability) const {
    const auto* description = dynamic_cast<const TransportModeAbilityEngineDescription*>(
        AbilityFactoryUtils::FindOriginalDescription(ability));
    if (description == nullptr) {
        return;
    }
    DefineMoveBehaviour(character, description->bodyTurnSpeed, description->forwardAccelerationCurve,
                        description->forwardMaxAcceleration, description->forwardMaxSpeed);
}

TransportModeAbilityMoveBehavior::TransportModeAbilityMoveBehavior(float turnSpeed, Curve accelerationCurve,
                                                                   float maxAcceleration, float maxSpeed)
    : _turnSpeed(turnSpeed), _accelerationCurve(std::move(accelerationCurve)), _maxAcceleration(maxAcceleration),
      _maxSpeed(maxSpeed) {}

// Compares the body's yaw with the view angle to find out whether the robot is to travel tail
// first. Without a view the earlier answer stays.
void TransportModeAbilityMoveBehavior::UpdateReverseState(const ClientEntity& entity) {
    if (!entity.hasView()) {
        return;
    }
    _body = entity.view().Controller->Transform();
    _isReverse = ReverseMovementComponentHelper::IsReverse(entity, _body->EulerAngles().y,
                                                           SightComponentHelper::GetViewAngle(entity));
}

// The curve turns the share of top speed into a share of the greatest acceleration. With a top
// speed of 20, a speed of 5 gives 0.25, for which the default curve's formula yields about 0.84.
// An empty curve gives no acceleration.
float TransportModeAbilityMoveBehavior::GetAcceleration(float speed) const {
    if (_accelerationCurve.IsEmpty()) {
        return 0;
    }
    // A top speed of zero or less would make the division meaningless; it counts as having reached
    // the end of the curve.
    const float ratio = _maxSpeed > 0 ? std::clamp(speed / _maxSpeed, 0.0F, 1.0F) : 1;
    return _maxAcceleration * _accelerationCurve.Evaluate(ratio);
}

// Sets velocity and acceleration along the body's present heading, then turns the body towards the
// steering. The turn therefore affects the velocity on the next call, not on this one.
void TransportModeAbilityMoveBehavior::Execute(Contexts&, ClientEntity& entity, const InputComponent& input,
                                               float deltaTime) {
    if (!entity.hasView()) {
        return;
    }
    _body = entity.view().Controller->Transform();
    const float viewAngle = SightComponentHelper::GetViewAngle(entity);

    // The forward part is fixed at 1, and just the sideways input is read, so the robot keeps
    // going without any input. A sideways input of 1 steers 45 degrees to the right of the view.
    const Vector3 stick = Quaternion::Euler({0, viewAngle, 0}) * Vector3{input.MoveDirection.x, 0, 1};
    const Vector3 steering = Length(stick) > 0.00001F ? Normalized(stick) : Vector3::Zero;
    const Vector3 forward = _body->Forward().WithY(0);
    // A body that points straight up or down has no level direction. Zero then stands in for a
    // division by a length near nothing, and the robot gets no level velocity on this call.
    Vector3 heading = Length(forward) > 0.00001F ? Normalized(forward) : Vector3::Zero;
    if (_isReverse) {
        heading = -heading;
    }

    const Vector3 velocity = entity.hasVelocity() ? entity.velocity().value : Vector3::Zero;
    // This speed includes the vertical part and is capped at the top speed; it serves to look up
    // the acceleration, not to limit the velocity.
    const float speed = std::min(Length(velocity), _maxSpeed);
    // Turns the level speed wholly into the heading and leaves the vertical part alone. A velocity
    // of (3, -1, 4) has a level length of 5, so with heading (0, 0, 1) it becomes (0, -1, 5).
    entity.ReplaceVelocity({heading * Length(velocity.WithY(0)) + Vector3{0, velocity.y, 0}});
    entity.ReplaceAcceleration({heading * GetAcceleration(speed)});
    entity.ReplaceMaxLateralSpeed({_maxSpeed});

    UpdateBodyOrientation(steering, deltaTime);
    // Added after the velocity was replaced above, which would otherwise wipe it out. It is scaled
    // by the time step, so it acts as an acceleration.
    if (entity.hasEdgeFall()) {
        entity.ReplaceVelocity({entity.velocity().value + entity.edgeFall().value * deltaTime});
    }
    // The body was turned directly in the scene, so the entity has to be brought in line with it.
    // The position is read back unchanged; this method sets a velocity and doesn't move the body
    // itself.
    entity.ReplacePosition({_body->Position()});
    entity.ReplaceBodyRotation({_body->Rotation()});
}

// Turns the body about the vertical axis by at most one time step's worth. A zero steering gives
// an angle of 0, or 180 in reverse, and both lead to a limit of 0 and no turn.
void TransportModeAbilityMoveBehavior::UpdateBodyOrientation(Vector3 steering, float deltaTime) {
    const Vector3 forward = _body->Forward().WithY(0);
    // Positive when the body has to turn to a greater yaw to face the steering.
    float angle =
        std::atan2(forward.z * steering.x - forward.x * steering.z, forward.x * steering.x + forward.z * steering.z) *
        (180 / std::numbers::pi_v<float>);
    // In reverse it is the tail that has to face the steering, so the angle is measured from
    // there. Steering 170 degrees to the right of the nose gives 350, brought back to -10: a turn
    // of 10 to the left.
    if (_isReverse) {
        angle += 180;
        while (angle > 180) {
            angle -= 360;
        }
        while (angle <= -180) {
            angle += 360;
        }
    }
    const float limit = std::abs(angle) > 90 ? 180 - std::abs(angle) : std::abs(angle);
    // The limit keeps the body from overshooting: at 90 degrees a second and a step of 0.1 seconds
    // it may turn 9, but with 4 left it turns 4. The angle lies within 180 either way, so the
    // limit isn't negative, as std::clamp requires.
    const float step = std::clamp(_turnSpeed * deltaTime, 0.0F, limit);
    _deltaTurnAngle = angle < 0 ? -step : step;
    const Vector3 euler = _body->EulerAngles();
    // Pitch and roll are written back as they were read; the yaw alone changes.
    _body->SetEulerAngles({euler.x, euler.y + _deltaTurnAngle, euler.z});
}

CooldownDescription
TransportModeAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return MultipleCooldown(context);
}

void TransportModeAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // Duration and damage number come from the balance. The radius stays 0 because the server has
    // no scene description at hand here and doesn't test for collisions; ClientEnrichAbility fills
    // it in on its side.
    EntityUtils::GetOrAdd<TransportModeAbilityComponent>(context.Ability) = {
        .duration = balance.Get([](auto& row) { return row.Duration; }),
        .damageReduction = balance.Get([](auto& row) { return row.DamageMod; }),
        .radius = 0,
    };
    SetUpOnServer(context.Ability);
}

void TransportModeAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    ClientEntity& ability = context.AbilityOnClient;
    // The server's settings are taken over whole before the radius is set, since this copy would
    // overwrite it with the server's 0.
    ability.ReplaceTransportModeAbility(context.AbilityOnServer.transportModeAbility());
    const TransportModeAbilityEngineDescription* description = GetDescription(ability);
    ability.transportModeAbility().radius = description != nullptr ? description->radius : DefaultRadius;

    const Progression balance = GetAbilityProgression(context);
    // The numbers come from the balance, but the shape of the acceleration comes from the scene
    // description, or from the default curve if there is none.
    DefineMoveBehaviour(context.CharacterOnClient, balance.Get([](auto& row) { return row.TurnSpeed; }),
                        description != nullptr ? description->forwardAccelerationCurve : DefaultAccelerationCurve(),
                        balance.Get([](auto& row) { return row.Acceleration; }),
                        balance.Get([](auto& row) { return row.MaxSpeed; }));

    const std::uint32_t slot =
        description != nullptr ? SlotOf(*description) : AbilityEngineSlotNumber::DefaultSlotNumber;
    // A missing description stands for the default slot. An ability in another slot then gets no
    // mount point, and its robot isn't checked for collisions; in the default slot the robot's own
    // transform serves as the centre.
    if (context.AbilityOnServer.characterSlotNumber().value == slot && context.CharacterOnClient.hasView()) {
        ability.ReplaceMountPoint(
            {GetMountPoint(context.CharacterOnClient.view().Controller->Transform(), description)});
    }
}

void TransportModeAbilityEngineDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("duration", duration);
    fields("damageReduction", damageReduction);
    fields("collisionCenterPivot", collisionCenterPivot);
    // The factory path takes just the radius, the curve, the pivot and the slot from the
    // description; the remaining numbers count for abilities from a template.
    fields("radius", radius);
    fields("bodyTurnSpeed", bodyTurnSpeed);
    fields("forwardAccelerationCurve", forwardAccelerationCurve);
    fields("forwardMaxAcceleration", forwardMaxAcceleration);
    fields("forwardMaxSpeed", forwardMaxSpeed);
}

const AbilityId& TransportModeAbilityEngineDescription::Id() const {
    return Abilities::TransportMode;
}

void ClientTransportModeLoadMetaSystem::LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider,
                                                       MetaId rootId, MetaEntity& rootEntity, SceneObject& rootSource) {
    // Applies to robots alone, as the character component shows, and takes the one description
    // that the search returns.
    const auto* mode =
        rootEntity.hasCharacter() ? rootSource.FindInChildren<TransportModeAbilityEngineDescription>() : nullptr;
    if (mode == nullptr) {
        return;
    }
    // The ability gets an entity of its own next to the robot's and is tied to it by the parent
    // id, so the robot's entity stays free of ability components.
    MetaEntity& description = CreateRootDescription(contexts.meta(), metaIdProvider, mode->Object());
    description.AddMetaParentId({rootId});
    description.AddAbility({mode->Id(), rootEntity.character().id, {}});
    description.AddCharacterSlotNumber({SlotOf(*mode)});
    CooldownUtils::AddCooldown(description, *mode);
    // Given by position, so the order must follow the component's members: duration, damage
    // reduction, radius. These are the scene's values, not the balance's.
    description.AddTransportModeAbility({mode->duration, mode->damageReduction, mode->radius});
}

// The first system creates the ability from a template; the other three work on any transport mode
// on the server, including those that the factory has set up.
void ServerTransportModeAbilityGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerTransportModeInitAbilitySystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerTransportModeAbilityOnActivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerTransportModeAbilityOnDeactivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerTransportModeAbilityCustomDeactivateSystem>(contexts);
}

void ClientTransportModeAbilityGameModule::Init(Contexts& contexts, ClientGameBuilder& gameBuilder) {
    gameBuilder.initAbilities.Add<ClientTransportModeInitAbilitySystem>(contexts);
    gameBuilder.initAbilities.Add<ClientTransportModeScheduleInitAbilitySystem>(contexts);
    // The activation and deactivation systems react to marks that hold for the current frame, so
    // they have to run in each one. A missed mark would leave the robot in the wrong kind of
    // movement.
    gameBuilder.execAbilities.Add<ClientTransportModeAbilityOnActivateSystem>(contexts);
    gameBuilder.execAbilities.Add<ClientTransportModeBreakSystem>(contexts);
    gameBuilder.execAbilities.Add<ClientTransportModeAbilityOnDeactivateSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
