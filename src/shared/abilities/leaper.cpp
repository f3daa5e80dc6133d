/*
 * Runs a robot's leap from the press to the landing: the robot first stands and turns towards its
 * target, then flies a computed arc, and deals damage where it touches something or comes down.
 * Using the ability puts an aiming state on the ability entity and switches the robot's move
 * behaviour to aiming; that behaviour counts down, works out the launch and hands over to the jump
 * behaviour. A client system watches the server's activated abilities, ends each leap once per
 * activation number, and creates the hits and the area damage. The states sit on the ability
 * entity, while velocity, gravity and the behaviour kind sit on the robot, so the two must change
 * together. Numbers come either from a balance table or from a scene description, and both ways
 * end in the same component and the same two damage sub-abilities.
 */
#include "shared/abilities/leaper.h"

#include <unordered_set>

#include "base/exceptions.h"
#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/abilities/template_abilities.h"
#include "shared/bots/ai_components.h"
#include "shared/camera/camera.h"
#include "shared/combat/area_damage.h"
#include "shared/combat/damage_acceptors.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/targeting/parabolic_trajectory.h"
#include "shared/teams/ai_companion.h"
#include "shared/teams/team_obstacles.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Leaper.LeaperAbilityBehavior");
const Logger SeekLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Leaper.ClientLeaperSeekTargetsSystem");
const Logger InitLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Leaper.ClientLeaperInitAbilitySystem");

namespace MoveBehaviours = PhysicsMoveBehaviourCollectionComponentCompanion;

// Caps the colliders that one touch test looks at, and sizes the hit buffer of the aiming cast.
constexpr int MaxColliders = 10;
// Stands in where no earlier gravity is known: at a take-off without a gravity component, and at a
// stop without a jump state.
constexpr float DefaultGravity = 10;
/// The squared distance within which a remote robot counts as landed where the server has it.
constexpr float RemoteLandingDistanceSqr = 0.1F;
/// Layers 0, 7 and 8: the ground and walls, hit boxes and robots.
constexpr LayerMask AimMask{385};
/// The same and the shields, layer 10.
constexpr LayerMask ObstacleMask{1409};
// Colliders on this layer are judged by team in IsCorrectTarget; other layers are not.
constexpr int ShieldLayer = 10;

// Unknown stands for a robot without the component, so callers can compare kinds without asking
// for it first.
PhysicsMoveBehaviourKind KindOf(const ClientEntity& character) {
    return character.hasPhysicsMoveBehaviour() ? character.physicsMoveBehaviour().behaviourKind
                                               : PhysicsMoveBehaviourKind::Unknown;
}

// Registers both phases of the leap under their kinds. This starts nothing: a phase takes over
// when the robot's PhysicsMoveBehaviour component is set to its kind.
void DefineBehaviours(ClientEntity& character, ClientEntity& ability) {
    MoveBehaviours::DefinePhysicsBehaviour(character, PhysicsMoveBehaviourKind::LeaperAim,
                                           std::make_shared<LeaperAimingMoveBehaviour>(&ability));
    MoveBehaviours::DefinePhysicsBehaviour(character, PhysicsMoveBehaviourKind::LeaperJump,
                                           std::make_shared<LeaperJumpMoveBehaviour>(&ability));
}

// Both the test of the pivot and its use stay inside the try, so a pivot that throws on access
// ends in the fallback just like one that is not set.
SceneObject& PivotOf(const LeaperAbilityDescription& description, SceneObject& fallback) {
    try {
        if (description.collisionCenterPivot) {
            return *description.collisionCenterPivot;
        }
        InitLog.Warn("Leaper collision center pivot not set. Character position will used as fallback.");
    } catch (const std::exception&) {
        InitLog.Error(
            std::current_exception(),
            "Error on get leaper collision center pivot zone pivot. Character position will used as fallback.");
    }
    return fallback;
}

/// The pivot of the first description of that slot under the robot's view.
void AddMountPoint(ClientEntity& ability, const ClientEntity& character, std::uint32_t slotNumber) {
    // The robot must have a view here; both callers ask for it first.
    SceneObject& view = character.view().Controller->Transform();
    for (const auto* description : view.FindAllInChildren<LeaperAbilityDescription>()) {
        // Descriptions without a slot number, or with another one, are passed over, since a robot
        // may carry several leapers. If none fits, the ability gets no mount point, and touches
        // and area damage are measured from the robot's position instead.
        if (const auto* slot = description->Object().Find<AbilityEngineSlotNumber>();
            slot != nullptr && slot->slotNumber == slotNumber) {
            ability.ReplaceMountPoint({PivotOf(*description, view)});
            return;
        }
    }
}

// Makes a child entity that stands for one kind of the leap's damage, so that a hit can name it as
// its source. The owner, parent, identity and slot are marked for replication here, and the damage
// is not.
ServerEntity& CreateSubAbility(ServerContext& server, RukEntityId id, const ServerEntity& ability,
                               std::uint32_t slotNumber, std::uint32_t damage) {
    ServerEntity& subAbility = ContextCompanion::CreateWithParent(server, id, ability, {.team = true, .ai = true});
    subAbility.AddSubAbility({slotNumber});
    subAbility.AddSrvOverwriteDamage({damage});
    ReplicationUtils::AddReplication<OwnerIdComponent>(subAbility, ReplicationKind::Public);
    ReplicationUtils::AddReplication<ParentComponent>(subAbility, ReplicationKind::Public);
    ReplicationUtils::AddReplication<EntityIdentityComponent>(subAbility, ReplicationKind::Public);
    ReplicationUtils::AddReplication<SubAbilityComponent>(subAbility, ReplicationKind::Public);
    return subAbility;
}

// Needs the leaper component on the ability already, because it reads the damage from it and
// writes the two ids back into it. Clients find the ids there and put them into their hits, so a
// leap without this step would name no valid source.
void CreateSubAbilities(ServerContext& server, ServerEntity& ability, RukEntityId collisionId, RukEntityId aoeId) {
    LeaperAbilityComponent& leaper = ability.leaperAbility();
    CreateSubAbility(server, collisionId, ability, LeaperConstants::CollisionDamageSubAbility, leaper.collisionDamage);
    leaper.collisionDamageSourceId = collisionId.Value();
    CreateSubAbility(server, aoeId, ability, LeaperConstants::AoeDamageSubAbility, leaper.aoeDamage);
    leaper.aoeDamageSourceId = aoeId.Value();
}

// Reports a hit by creating an entity of its own for it. The victim is empty for walls and ground,
// and callers pass the activation number as the shot frame, which ties the hit to its leap.
void RegisterHit(ClientContext& client, RukEntityId sourceId, Maybe<RukEntityId> victimId, std::uint32_t damage,
                 std::uint32_t shotFrame, Vector3 position, Vector3 normal) {
    client.CreateEntity().AddHit({.serverShootFrame = shotFrame,
                                  .sourceId = sourceId,
                                  .targetId = victimId,
                                  .damage = damage,
                                  .position = position,
                                  .normal = normal});
}

// Starts the first phase. The input blocks sit on the ability but name the robot by its id, so
// they can be lifted through the ability alone at take-off or at a stop.
void EnterAimingState(ClientEntity& character, ClientEntity& ability) {
    const auto describe = [&] {
        return Format("character_move_behaviour={0},is_leaper_aim={1},is_leaper_jump={2})", KindOf(character),
                      ability.hasLeaperAimingState(), ability.hasLeaperJumpState());
    };
    // A block that is already there is kept and noted in the log instead of being added a second
    // time.
    if (ability.hasBlockMovementInputOf()) {
        if (Log.IsDebugEnabled()) {
            Log.Debug("Leaper ability already blocks character move input ({0}", describe());
        }
    } else {
        ability.AddBlockMovementInputOf({character.entityIdentity().value});
    }
    if (ability.hasBlockLookInputOf()) {
        if (Log.IsDebugEnabled()) {
            Log.Debug("Leaper ability already blocks character look input ({0}", describe());
        }
    } else {
        ability.AddBlockLookInputOf({character.entityIdentity().value});
    }
    // The kind and the aiming state belong together: the aiming behaviour removes itself from the
    // robot if it runs without the state.
    character.ReplacePhysicsMoveBehaviour({PhysicsMoveBehaviourKind::LeaperAim});
    ability.ReplaceLeaperAimingState({ability.leaperAbility().delayBeforeJump});
}

/// A bot's sight hangs above its own robot, so only the player's is the camera that the leap is aimed along.
Vector3 StraightAhead(Contexts& contexts, const ClientEntity& character) {
    const Vector3 position = character.position().value;
    // A sight that is not a camera already points where the robot looks, so its own forward is
    // used, flattened to the ground plane.
    if (character.hasSight() && character.sight().transform && !character.sight().isCamera) {
        return character.sight().transform->Forward().WithY(0);
    }
    // Starting from the robot's own position makes the result zero when there is neither a sight
    // nor a battle camera. TargetPoint then takes the robot's own place as the target.
    Vector3 camera = position;
    if (character.hasSight() && character.sight().transform) {
        camera = character.sight().transform->Position();
    } else if (const Camera* battleCamera = CameraComponentHelper::GetCamera(contexts.client())) {
        camera = battleCamera->Object().Position();
    }
    // The way from the camera to the robot, laid flat. With the camera at (0, 5, -10) and the
    // robot at the origin this gives (0, 0, 10).
    return (position - camera).WithY(0);
}

// Sets up leapers whose numbers come from a blueprint entity. LeaperJumpAbilityFactory does the
// same work for those with a balance table.
class ServerLeaperInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerLeaperInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                  IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasLeaperAbility) {}

private:
    void InitAbility(Contexts& contexts, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        // Must come before the sub-abilities are created, since their ids are written into this
        // component.
        ability.ReplaceLeaperAbility(blueprint.leaperAbility());
        ReplicationUtils::AddReplication<LeaperAbilityComponent>(ability, ReplicationKind::Public);
        // Drawn on a line of its own so that the collision id is taken before the area one; C++
        // does not fix the order in which arguments of one call are evaluated.
        const RukEntityId collisionId = IdFactory().Next();
        CreateSubAbilities(contexts.server(), ability, collisionId, IdFactory().Next());
    }
};

/// Notes the leaps that come from templates, which get their pivot once the client has built them.
class ClientLeaperScheduleInitAbilitySystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    // Each request carries the id of the ability, by which ClientLeaperInitAbilitySystem later
    // finds what it has to complete.
    explicit ClientLeaperScheduleInitAbilitySystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::Ability.Added(), &ServerEntity::hasLeaperAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddClientLeaperInitAbilityRequest({id}); }, true) {}
};

// Completes the requests by giving the client's ability its mount point, which needs the robot's
// view to exist.
class ClientLeaperInitAbilitySystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit ClientLeaperInitAbilitySystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(
              contexts, ClientMatcher::ClientLeaperInitAbilityRequest,
              [](const ClientEntity& request) { return request.clientLeaperInitAbilityRequest().abilityEntityId; }) {}

private:
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        // The robot is found through the parent of the server's entity. Without that entity, the
        // robot or its view, the error is logged and the ability stays without a mount point.
        ClientEntity* character = mirror != nullptr ? _contexts.client().FindEntity(mirror->parent().Value) : nullptr;
        if (character == nullptr || !character->hasView()) {
            InitLog.Error("Leaper ability parent does not has view. Possible wrong execution order? (parent={0})",
                          character != nullptr ? LogUtils::DumpSignificantEntity(*character, _contexts.client())
                                               : std::string("none"));
            return;
        }
        AddMountPoint(ability, *character, ability.characterSlotNumber().value);
    }
};

/// Ends each leap on every client: at a touch, at a landing far enough away, or when the robot is gone.
class ClientLeaperSeekTargetsSystem final : public IExecuteSystem {
public:
    // An ability enters the group once it has an activation as well, so leapers that were not used
    // yet cost nothing here.
    ClientLeaperSeekTargetsSystem(Contexts& contexts, IAreaDamageService& areaDamage)
        : _contexts(contexts), _areaDamage(areaDamage),
          _abilities(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::LeaperAbility, ServerMatcher::Activation))) {}

    // Leaps are ended first and landings handled after, so a robot that stops on the ground in
    // this run gets its input block in the same run.
    void Execute() override {
        for (ServerEntity& mirror : _abilities) {
            Seek(mirror);
        }
        BlockInputAfterLanding();
    }

private:
    // Held as references that can turn empty, because the robot or the ability may be gone by the
    // time the ground is reached.
    struct Landing {
        Ref<ClientEntity> character;
        Ref<ClientEntity> ability;
    };

    // Decides for one activated ability whether its leap ends now. The order matters: a leap
    // already stopped is left alone, a dead or absent robot is stopped without damage, and after
    // that come touch and landing.
    void Seek(const ServerEntity& mirror) {
        ClientContext& client = _contexts.client();
        ClientEntity* character = client.FindEntity(mirror.parent().Value);
        ClientEntity* ability = client.FindEntity(mirror.entityIdentity().value);
        // Without both client entities there is nothing to move or to mark, so the ability is
        // passed over until they exist.
        if (character == nullptr || ability == nullptr || !ability->hasLeaperAbility()) {
            return;
        }
        const std::uint32_t activation = mirror.activation().activationNumber;
        // Read before the track is overwritten further down; comparing the old kind with the
        // present one is what shows that a remote robot has just left its jump.
        const PhysicsMoveBehaviourKind last = ability->hasLeaperRemoteTrack()
                                                  ? ability->leaperRemoteTrack().lastMoveBehaviourKind
                                                  : PhysicsMoveBehaviourKind::Unknown;
        const PhysicsMoveBehaviourKind kind = KindOf(*character);
        // The mark holds the number of the activation it ended. The activation component stays on
        // the ability, so without this the same leap would deal its area damage again in every
        // run, while a new number opens the next leap.
        if (ability->hasLeaperAbilityStopped() && ability->leaperAbilityStopped().activationNumber == activation) {
            return;
        }
        const ServerEntity* robot = _contexts.server().FindEntity(mirror.parent().Value);
        const bool isLocal = AiCompanion::ControlledBy(*character, _contexts, client.localPlayer().Id);
        const ServerEntity* owner = robot != nullptr ? _contexts.server().FindActor(robot->ownerId().Value) : nullptr;
        const bool isDead = robot == nullptr || robot->hasDead();
        // An owner that cannot be found counts as offline. This matters for robots that another
        // client moves; one moved here goes on as long as it lives.
        const bool isOnline = owner != nullptr && owner->isOnline();
        if (isDead || (!isLocal && !isOnline)) {
            if (SeekLog.IsDebugEnabled()) {
                SeekLog.Debug("Stop leaper ability (game_id={0},actor_id={1},is_local={2},is_dead={3},is_online={4},"
                              "is_leaper_aim={5},is_leaper_jump={6})",
                              _contexts.server().game().id, robot != nullptr ? robot->ownerId().Value.Value() : 0,
                              isLocal, isDead, isOnline, ability->hasLeaperAimingState(),
                              ability->hasLeaperJumpState());
            }
            // No area damage and no effect on this way out, as the leap was cut short and did not
            // land.
            Stop(*character, *ability, activation, isLocal);
            return;
        }

        ability->ReplaceLeaperRemoteTrack({kind});
        bool isRemoteLanding = false;
        // A robot moved here is followed while its kind is the jump. A remote one is followed for
        // longer, because its jump kind can end before its shown position has caught up with the
        // server's.
        if (kind != PhysicsMoveBehaviourKind::LeaperJump) {
            if (last != PhysicsMoveBehaviourKind::LeaperJump || isLocal) {
                return;
            }
            // A remote robot has landed once it has caught up with where the server has it.
            isRemoteLanding =
                LengthSquared(character->position().value - robot->position().value) <= RemoteLandingDistanceSqr;
            if (!isRemoteLanding) {
                // Puts the jump kind back so that the next run still sees an unfinished landing.
                // With the limit of 0.1 on the squared distance, a gap of 0.3 gives 0.09 and
                // counts as landed, while 0.4 gives 0.16 and waits.
                ability->ReplaceLeaperRemoteTrack({PhysicsMoveBehaviourKind::LeaperJump});
            }
        }
        const RukActorId player = owner->actor().ActorId;
        // The touch test stands first, so its hits are created even in the run in which a remote
        // landing would end the leap anyway.
        if (IsJumpShouldBeStopped(*character, *ability, activation, player, isLocal) || isRemoteLanding) {
            // Damage and effect come before the stop, which sets the mark that shuts this
            // activation out of later runs.
            DealAoeDamage(*ability, activation);
            ShowAoeEffect(*character, *ability);
            if (SeekLog.IsDebugEnabled()) {
                SeekLog.Debug("Stop live leaper ability (game_id={0},actor_id={1},is_local={2},is_leaper_aim={3},"
                              "is_leaper_jump={4})",
                              _contexts.server().game().id, robot->ownerId().Value, isLocal,
                              ability->hasLeaperAimingState(), ability->hasLeaperJumpState());
            }
            Stop(*character, *ability, activation, isLocal);
        }
    }

    // Touches end a leap at any distance, the ground only under conditions. With a minimum of 10
    // and a full distance of 30, the ground is ignored at 5, ends the leap with a ground hit at
    // 15, and ends it without one at 30. A remote robot has no distance to go by here, so for it
    // the ground alone decides.
    bool IsJumpShouldBeStopped(ClientEntity& character, const ClientEntity& ability, std::uint32_t activation,
                               RukActorId player, bool isLocal) {
        // Cleared for each ability, so a victim counts once per test and two leapers can both hit
        // it.
        _touched.clear();
        const LeaperAbilityComponent& leaper = ability.leaperAbility();
        const LayerMask mask = ProjectileUtils::GetAdditionalObstacleMask(ObstacleMask);
        const Vector3 center =
            ability.hasMountPoint() ? ability.mountPoint().pivot->Position() : character.position().value;
        if (Touch(character, leaper, center, mask, activation, player)) {
            return true;
        }
        if (isLocal && ability.hasLeaperJumpState()) {
            const float travelled = ability.leaperJumpState().moveDistance;
            if (travelled >= leaper.jumpDistance) {
                return character.hasGrounded();
            }
            // Keeps the ground that the robot has just left from ending the leap at its start.
            if (travelled < leaper.minJumpDistance) {
                return false;
            }
        }
        if (!character.hasGrounded()) {
            return false;
        }
        const CastHit& ground = character.grounded().hit;
        // Reports the landing as a hit by the robot itself, with no victim and no damage.
        RegisterHit(_contexts.client(), character.entityIdentity().value, {}, 0, activation, ground.point,
                    ground.normal);
        return true;
    }

    // Creates a collision hit for each fitting collider around the centre and tells whether there
    // was one. Walls count too: they have no acceptor, so their hit has no victim, but they end
    // the leap all the same.
    bool Touch(const ClientEntity& character, const LeaperAbilityComponent& leaper, Vector3 center, LayerMask mask,
               std::uint32_t activation, RukActorId player) {
        SceneWorld& world = character.view().Controller->Transform().World();
        const std::vector<Collider*> colliders =
            world.Get<PhysicsWorld>().OverlapSphere(center, leaper.collisionRadius, mask);
        bool isTouched = false;
        const bool isAlly = EcsTeamExtensions::IsUnionToLocalPlayer(_contexts, player);
        // With 14 colliders in the sphere the first 10 are looked at and the other 4 are left out.
        const int count = std::min(static_cast<int>(colliders.size()), MaxColliders);
        for (int index = 0; index < count; ++index) {
            const Collider& collider = *colliders[index];
            if (!IsCorrectTarget(collider, player, isAlly)) {
                continue;
            }
            const ClientEntity* acceptor = PhysicalDamageAcceptorCompanion::FindDamageAcceptor(collider.Object());
            if (acceptor != nullptr) {
                // A robot usually has several colliders, and the set lets the first of them count,
                // so that one touch deals its damage once. The player's own acceptors are dropped
                // before they reach the set.
                if ((acceptor->hasOwnerId() && acceptor->ownerId().Value == player) ||
                    !_touched.insert(acceptor).second) {
                    continue;
                }
            }
            const Vector3 point = collider.ClosestPoint(center);
            const Vector3 toCenter = center - point;
            // The normal points from the touched surface to the centre. When the two coincide
            // there is no direction, and zero is used instead of dividing by almost nothing.
            const Vector3 normal = Length(toCenter) > 1e-5F ? Normalized(toCenter) : Vector3::Zero;
            // Names the collision sub-ability as the source, not the leaper itself, so this hit
            // stays apart from the area damage.
            RegisterHit(_contexts.client(), RukEntityId(leaper.collisionDamageSourceId),
                        acceptor != nullptr ? Maybe<RukEntityId>(acceptor->entityIdentity().value) : std::nullopt,
                        leaper.collisionDamage, activation, point, normal);
            isTouched = true;
        }
        return isTouched;
    }

    // Sorts out what a leap passes through. The tests run from the general to the special, and
    // only a shield needs the teams.
    bool IsCorrectTarget(const Collider& collider, RukActorId player, bool isAlly) const {
        if (ProjectileUtils::IsSkipObject(collider.Object(), isAlly)) {
            return false;
        }
        const ClientEntity* entity = ClientEntityUtil::FindViewEntityInParent(collider.Object());
        // Scenery without an entity, things without an owner and things that allies may attack all
        // count. This comes before the owner test, so the player's own objects of the last sort
        // pass here and are left to the owner test in Touch.
        if (entity == nullptr || entity->isCanBeAttackedByAlly() || !entity->hasOwnerId()) {
            return true;
        }
        if (entity->ownerId().Value == player) {
            return false;
        }
        if (collider.Object().Layer() != ShieldLayer) {
            return true;
        }
        // A shield of the same team lets the robot through, and one of another team stops it. If
        // either team is not known, the shield counts as a target.
        const ServerEntity* mine = _contexts.server().FindActor(player);
        const ServerEntity* theirs = _contexts.server().FindActor(entity->ownerId().Value);
        if (mine != nullptr && theirs != nullptr && mine->hasTeam() && theirs->hasTeam()) {
            return mine->team().value != theirs->team().value;
        }
        return true;
    }

    // Deals the landing damage around the same centre that the touch test uses. The normal is
    // zero, because the damage spreads from a point and not from a struck surface.
    void DealAoeDamage(const ClientEntity& ability, std::uint32_t activation) {
        const LeaperAbilityComponent& leaper = ability.leaperAbility();
        const Vector3 center = ability.hasMountPoint()
                                   ? ability.mountPoint().pivot->Position()
                                   : _contexts.client().FindEntity(ability.parent().Value)->position().value;
        const AoeDamageInfo info{.SourceId = RukEntityId(leaper.aoeDamageSourceId),
                                 .Center = center,
                                 .HitNormal = Vector3::Zero,
                                 .ShootFrame = activation,
                                 .Damage = leaper.aoeDamage,
                                 .Radius = leaper.aoeRadius};
        _areaDamage.DealAreaDamage(_contexts, nullptr, info, leaper.aoeIgnoreObstacles);
    }

    void ShowAoeEffect(const ClientEntity& character, const ClientEntity& ability) {
        const std::string& vfx = ability.leaperAbility().aoeVfx;
        // A leaper without an effect has an empty name here, and then no request is made.
        if (Text::IsBlank(vfx)) {
            return;
        }
        _contexts.client().CreateEntity().AddVfxRequest(
            {vfx,
             character.position().value,
             character.hasDirection() ? character.direction().value : Vector3::Up,
             {}});
    }

    // The mark is set on every client, but movement is given back only where the robot is moved.
    // Elsewhere its position and velocity are not this client's to change.
    void Stop(ClientEntity& character, ClientEntity& ability, std::uint32_t activation, bool isLocal) {
        ability.ReplaceLeaperAbilityStopped({activation});
        if (!isLocal) {
            return;
        }
        // Used when the leap ends before take-off, as there is no jump state that could hold an
        // earlier gravity.
        float gravity = DefaultGravity;
        if (ability.hasLeaperJumpState()) {
            // The old gravity is read before the jump state that holds it is removed.
            gravity = ability.leaperJumpState().originalGravity;
            // Only a robot that took off is noted for the input block after landing; one stopped
            // while aiming is not.
            _landing.push_back({character, ability});
            ability.RemoveLeaperJumpState();
        }
        // The take-off has already lifted the input blocks, so they are taken off here only if the
        // robot was still aiming.
        if (ability.hasLeaperAimingState()) {
            ability.RemoveLeaperAimingState();
            EntityUtils::SafeRemoveComponent<BlockMovementInputOfComponent>(ability);
            EntityUtils::SafeRemoveComponent<BlockLookInputOfComponent>(ability);
        }
        // Without a behaviour kind, neither phase of the leap drives the robot any more. The speed
        // left from the flight is cleared and gravity set back with it, or the robot would go on
        // along its arc.
        EntityUtils::SafeRemoveComponent<PhysicsMoveBehaviourComponent>(character);
        VelocityCompanion::SetVelocity(character, Vector3::Zero);
        character.ReplaceGravity({gravity});
    }

    // A leap can end in the air, at a wall or an enemy. The robot then stays in the list, run
    // after run, until it stands on the ground, and the block starts from that moment.
    void BlockInputAfterLanding() {
        if (_landing.empty()) {
            return;
        }
        std::erase_if(_landing, [this](const Landing& landing) {
            // A robot that is gone or dead leaves the list without a block.
            if (!landing.character || !landing.ability || landing.character->hasDead()) {
                return true;
            }
            if (!landing.character->hasGrounded()) {
                return false;
            }
            // Zero or less means that the player can steer at once after landing.
            if (const float seconds = landing.ability->leaperAbility().blockInputTimeAfterJump; seconds > 0) {
                // The block gets an entity of its own that is destroyed when the time is up, so it
                // does not mix with the blocks that the ability itself carries while aiming.
                ClientEntity& block = _contexts.client().CreateEntity();
                block.AddBlockMovementInputOf({landing.character->entityIdentity().value});
                block.AddBlockLookInputOf({landing.character->entityIdentity().value});
                DestroyCompanion::DestroyAfter(block, seconds);
            }
            return true;
        });
    }

    Contexts& _contexts;
    IAreaDamageService& _areaDamage;
    Group<ServerEntity>& _abilities;
    // Serves one touch test at a time. The pointers are compared and not followed, so they may go
    // stale between runs.
    std::unordered_set<const ClientEntity*> _touched;
    // Leaps ended on this client whose robot has not yet been seen on the ground since.
    std::vector<Landing> _landing;
};

} // namespace

// Finds the velocity and gravity that carry the robot to the point at the given lateral speed.
// Gravity is a result here, not an input: speed and height are fixed, so it is what has to give.
bool LeaperAbilitySharedLogic::CalcJumpParams(const LeaperAbilityComponent& ability, const ClientEntity& character,
                                              Vector3 jumpDestinationPosition, Vector3& jumpVelocity,
                                              float& jumpGravity) {
    const Vector3 source = character.position().value;
    // Without a jump distance the share is zero, which avoids a division by zero and gives the
    // lowest arc. A point beyond the full distance counts as 1, so the arc does not rise above the
    // maximum.
    const float share = ability.jumpDistance == 0
                            ? 0
                            : std::clamp(Distance(jumpDestinationPosition, source) / ability.jumpDistance, 0.0F, 1.0F);
    // Longer leaps go higher. From a height of 2, with heights from 5 to 15 and a point at half
    // the full distance, the apex is 2 + 5 + 0.5 * 10 = 12.
    const float apex = source.y + ability.minJumpHeight + share * (ability.maxJumpHeight - ability.minJumpHeight);
    const Maybe<ParabolicTrajectoryUtils::Launch> launch = ParabolicTrajectoryUtils::CalcVelocityAndGravity(
        source, jumpDestinationPosition, ability.jumpLateralSpeed, apex);
    // Both results are set to zero when no arc exists, so the caller has defined values, but it
    // must still look at the returned flag.
    jumpVelocity = launch ? launch->startVelocity : Vector3::Zero;
    jumpGravity = launch ? launch->gravity : 0;
    return launch.HasValue();
}

// One object serves all leapers, so nothing about a single leap may be kept in it; that belongs in
// the components of the ability and the robot.
LeaperAbilityBehavior& LeaperAbilityBehavior::Instance() {
    static LeaperAbilityBehavior instance;
    return instance;
}

// The robot must stand on the ground and be in neither phase, so a second press cannot restart the
// countdown or launch from the air.
bool LeaperAbilityBehavior::IsAbilityCanBeUsed(Contexts&, ClientEntity& character, ClientEntity&) const {
    const PhysicsMoveBehaviourKind kind = KindOf(character);
    return character.hasGrounded() && kind != PhysicsMoveBehaviourKind::LeaperAim &&
           kind != PhysicsMoveBehaviourKind::LeaperJump;
}

void LeaperAbilityBehavior::EmbedToCharacter(const Model::LumoGameConfig&, Contexts& contexts, ClientEntity& character,
                                             ClientEntity& ability) const {
    if (!ability.hasLeaperAbility()) {
        // An ability that came without its numbers takes them from the server's twin. The
        // behaviours read them from the ability at each step, so they need this component before
        // the first leap.
        if (const ServerEntity* mirror = FindTwin(ability, contexts); mirror != nullptr && mirror->hasLeaperAbility()) {
            ability.AddLeaperAbility(mirror->leaperAbility());
        }
    }
    DefineBehaviours(character, ability);
}

void LeaperAbilityBehavior::Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) {
    // The client may not have an aim point of its own, as with a robot that is not aimed by hand;
    // the server's then takes its place.
    const ServerEntity* mirror = FindTwin(character, contexts);
    if (!character.hasAimPoint() && mirror != nullptr && mirror->hasAimPoint()) {
        character.AddAimPoint(mirror->aimPoint());
    }
    // The aiming behaviour reads these three without asking again, so the leap does not start if
    // one is missing.
    if (!character.hasAimPoint() || !character.hasPosition() || !character.hasBodyRotation()) {
        Log.Error("Leaper character does not have aim point, position or body rotation information: {0}",
                  LogUtils::DumpSignificantEntity(character, contexts.client()));
        return;
    }
    // The server's word counts for death: a robot that is dead there, or not known there, does not
    // begin to aim.
    if (mirror == nullptr || mirror->hasDead()) {
        Log.Warn("Leaper ability activation on dead character");
        return;
    }
    EnterAimingState(character, ability);
}

LeaperAimingMoveBehaviour::LeaperAimingMoveBehaviour(ClientEntity* ability) {
    if (ability == nullptr) {
        throw ArgumentNullException("ability can't be null.");
    }
    // Kept as a reference that can be empty, since the behaviour may outlive the ability; Execute
    // tests it at each step.
    _ability = *ability;
    // Sized once, so the cast made at each aiming step reuses the same buffer.
    _hits.resize(MaxColliders);
}

// Picks the landing point by rank: the point shown by the guide, then straight ahead if aiming is
// switched off, then the locked target, and last the aim point or an obstacle in front of it. It
// runs at each aiming step, so a moving target is followed until take-off.
Vector3 LeaperAimingMoveBehaviour::TargetPoint(Contexts& contexts, const ClientEntity& character) {
    const Vector3 position = character.position().value;
    const LeaperAbilityComponent& leaper = _ability->leaperAbility();
    // The point that the guide showed stays the target until the take-off.
    if (character.hasLeaperGuidelineTarget()) {
        return character.leaperGuidelineTarget().destinationPosition;
    }
    if (leaper.disableAimToTarget) {
        const Vector3 ahead = StraightAhead(contexts, character);
        // Goes the full jump distance: with (0, 0, 10) ahead and a distance of 30 the point lies
        // 30 in front of the robot. If there is no direction, the robot's own position is the
        // target.
        return position + (Length(ahead) > 1e-5F ? Normalized(ahead) : Vector3::Zero) * leaper.jumpDistance;
    }
    if (character.hasAimTarget()) {
        // A locked target that is gone or has no position falls through to the aim point.
        if (const ClientEntity* target = contexts.client().FindEntity(character.aimTarget().id);
            target != nullptr && target->hasPosition()) {
            return target->position().value;
        }
    }
    Vector3 target = character.aimPoint().value;
    if (!character.hasSight() || !character.sight().transform) {
        return target;
    }
    const Vector3 origin = character.sight().transform->Position();
    const Vector3 toAim = target - origin;
    const float distance = Length(toAim);
    // The sight is as good as on the aim point, so there is no direction to cast along and nothing
    // can stand between.
    if (distance <= 1e-5F) {
        return target;
    }
    PhysicsWorld& physics = character.view().Controller->Transform().World().Get<PhysicsWorld>();
    // The cast ends at the aim point, so things behind it do not count. It can pull the target
    // closer but not push it further away.
    const int count = physics.CastAll({origin, toAim / distance, distance, 0, AimMask}, _hits);
    float nearest = std::numeric_limits<float>::max();
    const RukActorId owner = character.ownerId().Value;
    for (int index = 1; index < count; ++index) {
        const CastHit& hit = _hits[index];
        const ClientEntity* entity =
            hit.collider ? ClientEntityUtil::FindViewEntityInParent(hit.collider->Object()) : nullptr;
        // The sight can hang behind the robot, so the ray may pass through the robot itself;
        // without this it would leap at its own back.
        const bool isOwn = entity != nullptr && entity->hasOwnerId() && entity->ownerId().Value == owner;
        if (!isOwn && hit.distance < nearest) {
            nearest = hit.distance;
            target = hit.point;
        }
    }
    return target;
}

// One step of aiming: turn towards the target, count down, and take off when the time is up. The
// turn happens in the last step as well, before the launch.
void LeaperAimingMoveBehaviour::Execute(Contexts& contexts, ClientEntity& entity, const InputComponent&,
                                        float deltaTime) {
    // The state is gone when the leap was stopped from outside; the behaviour then takes itself
    // off the robot.
    if (!_ability || !_ability->hasLeaperAimingState()) {
        entity.RemovePhysicsMoveBehaviour();
        return;
    }
    const LeaperAbilityComponent& leaper = _ability->leaperAbility();
    const Vector3 target = TargetPoint(contexts, entity);
    const Vector3 position = entity.position().value;

    // The height is left out so that the body turns about the upright axis and does not tilt
    // towards a high or low target.
    const Vector3 look{target.x - position.x, 0, target.z - position.z};
    // A target right above or below gives no direction to turn to, and the robot keeps its
    // rotation.
    if (LengthSquared(look) > 1e-10F) {
        // Turns by a share of what is left, so the turn slows as it nears the target: with a turn
        // speed of 5 and steps of 0.02 s it covers a tenth of the remaining angle each time.
        const Quaternion turned =
            Slerp(entity.bodyRotation().value, Quaternion::LookRotation(look), leaper.turnSpeedBeforeJump * deltaTime);
        entity.ReplaceBodyRotation({turned});
        if (entity.hasView()) {
            entity.view().Controller->Transform().SetRotation(turned);
        } else {
            Log.Error("Leaper character without view: {0}", LogUtils::DumpSignificantEntity(entity, contexts.client()));
        }
    }

    float& delay = _ability->leaperAimingState().delay;
    // With a delay of 0.05 and steps of 0.02 the delay goes to 0.03 and 0.01, and the third step
    // takes off. A delay of zero takes off in the first step.
    if (delay - deltaTime > 0) {
        delay -= deltaTime;
        // Holds the robot in place, so that speed from before the press does not carry it along
        // while it aims.
        entity.ReplaceVelocity({Vector3::Zero});
        return;
    }
    Vector3 velocity;
    float gravity = 0;
    // If no arc reaches the target, the robot goes on aiming with its input blocked, and each
    // further step tries again with a new target point.
    if (!LeaperAbilitySharedLogic::CalcJumpParams(leaper, entity, target, velocity, gravity)) {
        entity.ReplaceVelocity({Vector3::Zero});
        return;
    }
    // The guide's point is dropped once the launch is certain. Earlier, a failed try would lose
    // the target; later, the next leap would start with the old one.
    EntityUtils::SafeRemoveComponent<LeaperGuidelineTargetComponent>(entity);
    // The robot's gravity must be saved before it is overwritten below, because Stop gives it back
    // from here. The distance starts at zero from the take-off point.
    _ability->ReplaceLeaperJumpState({.originalGravity = entity.hasGravity() ? entity.gravity().Value : DefaultGravity,
                                      .gravity = gravity,
                                      .moveDistance = 0,
                                      .lastPosition = position});
    // Stop lifts the blocks only while the aiming state exists, so they must go here, together
    // with that state.
    EntityUtils::SafeRemoveComponent<BlockMovementInputOfComponent>(*_ability);
    EntityUtils::SafeRemoveComponent<BlockLookInputOfComponent>(*_ability);
    _ability->RemoveLeaperAimingState();
    // The arc holds for the launch velocity and its gravity alone; an acceleration or a limit on
    // lateral speed would bend it away from the target.
    EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
    EntityUtils::SafeRemoveComponent<MaxLateralSpeedComponent>(entity);
    entity.ReplaceVelocity({velocity});
    entity.ReplaceGravity({gravity});
    // Hands the robot to the jump behaviour, which needs the jump state set above and would
    // otherwise remove itself.
    entity.ReplacePhysicsMoveBehaviour({PhysicsMoveBehaviourKind::LeaperJump});
}

LeaperJumpMoveBehaviour::LeaperJumpMoveBehaviour(ClientEntity* ability) {
    if (ability == nullptr) {
        throw ArgumentNullException("ability can't be null.");
    }
    _ability = *ability;
}

// Keeps the flight on its arc and measures it. It does not end the leap:
// ClientLeaperSeekTargetsSystem does that from the distance added up here.
void LeaperJumpMoveBehaviour::Execute(Contexts&, ClientEntity& entity, const InputComponent&, float) {
    if (!_ability || !_ability->hasLeaperJumpState()) {
        entity.RemovePhysicsMoveBehaviour();
        return;
    }
    LeaperJumpStateComponent& state = _ability->leaperJumpState();
    const Vector3 position = entity.position().value;
    // Adds up the way over ground and leaves the height out: a step of 3 sideways and 4 up adds 3,
    // not 5. The minimum and full jump distances are compared with this sum.
    state.moveDistance += Length((position - state.lastPosition).WithY(0));
    // Must follow the sum, which needs the position of the step before.
    state.lastPosition = position;
    EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
    EntityUtils::SafeRemoveComponent<MaxLateralSpeedComponent>(entity);
    // Set again at each step, so a change of gravity made elsewhere during the flight does not
    // last.
    entity.ReplaceGravity({state.gravity});
}

CooldownDescription LeaperJumpAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return SimpleCooldown(context);
}

// Fills the component from the ability's balance row and only then creates the sub-abilities,
// which take their damage from it.
void LeaperJumpAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // The whole component is assigned at once. The two source ids are not in the list, so they are
    // lost if set before, and CreateSubAbilities has to come after. The effect name stays empty
    // because each client looks up its own.
    EntityUtils::GetOrAdd<LeaperAbilityComponent>(context.Ability) = {
        .delayBeforeJump = balance.Get([](auto& row) { return row.DelayBeforeJump; }),
        .turnSpeedBeforeJump = balance.Get([](auto& row) { return row.TurnSpeedBeforeJump; }),
        .disableAimToTarget = balance.Get([](auto& row) { return row.DisableAimToTarget; }),
        .collisionDamage = balance.Get([](auto& row) { return row.CollisionDamage; }),
        .collisionRadius = balance.Get([](auto& row) { return row.CollisionRadius; }),
        .minJumpHeight = balance.Get([](auto& row) { return row.JumpMinHeight; }),
        .maxJumpHeight = balance.Get([](auto& row) { return row.JumpMaxHeight; }),
        .jumpDistance = balance.Get([](auto& row) { return row.JumpDistance; }),
        .minJumpDistance = balance.Get([](auto& row) { return row.JumpMinDistance; }),
        .jumpLateralSpeed = balance.Get([](auto& row) { return row.JumpLateralSpeed; }),
        .aoeDamage = balance.Get([](auto& row) { return row.AoeDamage; }),
        .aoeRadius = balance.Get([](auto& row) { return row.AoeRadius; }),
        .aoeIgnoreObstacles = balance.Get([](auto& row) { return row.AoeIgnoreObstacles; }),
        .aoeVfx = "",
        .blockInputTimeAfterJump = balance.Get([](auto& row) { return row.BlockInputTimeAfterJump; }),
    };
    // Drawn ahead of the call, so that the collision id comes before the area one whatever the
    // order of evaluation.
    const RukEntityId collisionId = context.NewEntityId();
    CreateSubAbilities(context.Contexts.server(), context.Ability, collisionId, context.NewEntityId());
    ReplicationUtils::AddReplication<LeaperAbilityComponent>(context.Ability, ReplicationKind::Public);
}

// Copies the server's numbers first and then adds what belongs to the client: the effect, the
// behaviours and the pivot.
void LeaperJumpAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    ClientEntity& ability = context.AbilityOnClient;
    // Overwrites the whole component, including the effect name, so the name must be set
    // afterwards.
    ability.ReplaceLeaperAbility(context.AbilityOnServer.leaperAbility());
    const Maybe<std::string> vfx =
        GetVfxName<LeaperAbilityDescription>(ability, [&](const LeaperAbilityDescription& description) {
            return description.aoeVfxView.GetAssetVariant(description.World());
        });
    // Without a description or an effect the name is empty, and ShowAoeEffect then shows nothing.
    ability.leaperAbility().aoeVfx = vfx.GetOrElse("");
    DefineBehaviours(context.CharacterOnClient, ability);
    // Without a view there are no descriptions to search, so the ability gets no mount point here
    // and the robot's position serves as the centre.
    if (context.CharacterOnClient.hasView()) {
        AddMountPoint(ability, context.CharacterOnClient, context.AbilityOnServer.characterSlotNumber().value);
    }
}

// A new setting needs its line here and, if the leap is to use it, a place in the component filled
// by EnrichMetaData.
void LeaperAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("delayBeforeJump", delayBeforeJump);
    fields("turnSpeedBeforeJump", turnSpeedBeforeJump);
    fields("disableAimToTarget", disableAimToTarget);
    fields("blockInputTimeAfterJump", blockInputTimeAfterJump);
    fields("minJumpHeight", minJumpHeight);
    fields("maxJumpHeight", maxJumpHeight);
    fields("jumpDistance", jumpDistance);
    fields("minJumpDistance", minJumpDistance);
    fields("jumpLateralSpeed", jumpLateralSpeed);
    fields("collisionDamage", collisionDamage);
    fields("collisionRadius", collisionRadius);
    fields("aoeDamage", aoeDamage);
    fields("aoeRadius", aoeRadius);
    fields("aoeIgnoreObstacles", aoeIgnoreObstacles);
    fields("collisionCenterPivot", collisionCenterPivot);
    fields("aoeVfxView", aoeVfxView);
}

const AbilityId& LeaperAbilityDescription::Id() const {
    return Abilities::Leaper;
}

// Turns the description's settings into the component that the systems work with. The source ids
// are missing because they exist only once the server has made the sub-abilities, and the pivot is
// missing because AddMountPoint reads it from the description itself.
const ComponentType* LeaperAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.ReplaceLeaperAbility({
        .delayBeforeJump = delayBeforeJump,
        .turnSpeedBeforeJump = turnSpeedBeforeJump,
        .disableAimToTarget = disableAimToTarget,
        .collisionDamage = collisionDamage,
        .collisionRadius = collisionRadius,
        .minJumpHeight = minJumpHeight,
        .maxJumpHeight = maxJumpHeight,
        .jumpDistance = jumpDistance,
        .minJumpDistance = minJumpDistance,
        .jumpLateralSpeed = jumpLateralSpeed,
        .aoeDamage = aoeDamage,
        .aoeRadius = aoeRadius,
        .aoeIgnoreObstacles = aoeIgnoreObstacles,
        .aoeVfx = aoeVfxView.GetAssetVariant(World()),
        .blockInputTimeAfterJump = blockInputTimeAfterJump,
    });
    // Tells the caller which component was set on the holder.
    return &ComponentType::Of<LeaperAbilityComponent>();
}

// The server's part is setting up the ability; the course of the leap is run by the move
// behaviours and the client's system.
void ServerLeaperAbilityGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerLeaperInitAbilitySystem>(contexts, gameConfig, idFactory);
}

// The same systems serve the player's own robot and those of others; ClientLeaperSeekTargetsSystem
// tells them apart for each leap.
void ClientLeaperAbilityGameModule::Init(Contexts& contexts, IAreaDamageService& areaDamage,
                                         ClientGameBuilder& gameBuilder) {
    gameBuilder.initAbilities.Add<ClientLeaperInitAbilitySystem>(contexts);
    gameBuilder.initAbilities.Add<ClientLeaperScheduleInitAbilitySystem>(contexts);
    gameBuilder.execAbilities.Add<ClientLeaperSeekTargetsSystem>(contexts, areaDamage);
}

} // namespace Qel::Lumo::Shared
