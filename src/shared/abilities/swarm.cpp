/*
 * Plays out a volley of drones on both sides and turns their hits into health. On the server an
 * activation puts a state on the ability, with the start time and the shot count of each drone in
 * its slot; while that state exists, an update system lifts the delay flag, looks for changed
 * counts and lengthens the cooldown. On the client, using the ability creates a process that
 * outlasts that flag, sorts the enemies near the mount point and leaves shoot requests on the
 * drones. The activation also writes the swarm's id on its drones, which lets a later damage event
 * find the swarm and start delayed healing. Two further client systems attach the mount point when
 * a swarm arrives.
 */
#include "shared/abilities/swarm.h"

#include <algorithm>

#include "base/fields.h"
#include "base/numbers.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/template_abilities.h"
#include "shared/bots/visibility_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/processes.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Swarm.SwarmClientShootProcess");
const Logger ServerLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Swarm.SwarmServerUpdateAbilitySystem");
// SwarmClientAbilityBehaviour::Use logs through this one too, so a warning about the pivot under
// this name may come from a use of the ability as well as from its setup.
const Logger InitLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Swarm.SwarmClientInitAbilitySystem");

/// Seconds after the delay in which the drones' shots still count.
constexpr float ShootingPhase = 2;

// The slot on the weapon is compared by its absolute value, so -2 and 2 both belong to slot 2.
// std::cmp_equal compares the signed and the unsigned number by value, without a conversion that
// could turn a negative into a large positive.
bool IsDrone(const Entity& weapon, std::uint32_t slotNumber) {
    const auto* drone = weapon.Find<ActivateByAbilityComponent>();
    return weapon.Find<WeaponComponent>() != nullptr && drone != nullptr &&
           std::cmp_equal(std::abs(drone->abilitySlot), slotNumber);
}

// A missing count reads as 0, so a drone noted before it had the component and found later with a
// count of 1 is seen to have fired.
std::uint32_t ShotsOf(const ServerEntity& weapon) {
    return weapon.hasShotsCount() ? weapon.shotsCount().value : 0;
}

// Ends in `view` in three cases: silently without a description, with a warning when the pivot is
// unset, and with a warning when reading it throws. The caller gets a scene object in each case
// and needs no null check.
SceneObject& PivotOf(const SwarmAbilityDescription* description, SceneObject& view, const Logger& log) {
    if (description == nullptr) {
        return view;
    }
    try {
        if (description->targetingPivot) {
            return *description->targetingPivot;
        }
        log.Warn("Swarm targeting pivot not set. Character position will used as fallback.");
    } catch (const std::exception& exception) {
        log.Warn("Error on get swarm targeting pivot. Character position will used as fallback.\r\n{0}",
                 exception.what());
    }
    return view;
}

/// Gives each drone of a volley one target: deployables before the bosses' things before robots, nearest first.
class SwarmClientShootProcess final : public ProcessHandler<ClientEntity> {
public:
    // One handler serves the processes of all swarms. What belongs to a single volley has to live
    // on the process entity; the member vectors are scratch space within one call.
    static AnyRef<IProcessHandler> Instance() {
        static SwarmClientShootProcess instance;
        return AnyRef<IProcessHandler>::Static(instance);
    }

    // A candidate with its two sort keys. The pointer is borrowed from the client context and is
    // used within the same call of Handle.
    struct EntityWithDistance {
        ClientEntity* entity = nullptr;
        float distanceSqr = 0;
        int priority = 0; ///< 1 a robot, 2 a boss's thing, 3 any other
    };

private:
    // Returns Continue while the delay flag stands; the other paths end the process, so targets
    // are handed out at most once.
    ProcessState Handle(Contexts& contexts, ClientEntity& process, float) override {
        const RukEntityId id = process.swarmClientState().swarmId;
        // The same id is looked up in both contexts: the server's entity has the settings, slot
        // and parent, the client's has the mount point. The lookup is repeated on each call, since
        // either may disappear while the process waits.
        const ServerEntity* mirror = contexts.server().FindEntity(id);
        const ClientEntity* ability = contexts.client().FindEntity(id);
        if (mirror == nullptr || ability == nullptr) {
            Log.Debug("Swarm shooting process terminated (parent destroyed)");
            return ProcessState::Terminate;
        }
        // No local timer runs here; a set flag on the server's entity keeps the process for
        // another call.
        if (mirror->isSwarmShootDelay()) {
            return ProcessState::Continue;
        }
        // Tested after the wait and right before the pivot is used, because the scene object may
        // have gone in the meantime.
        if (!ability->hasMountPoint() || !ability->mountPoint().pivot) {
            Log.Debug("Swarm shooting process terminated (mount point destroyed)");
            return ProcessState::Terminate;
        }
        const std::uint32_t slot = mirror->characterSlotNumber().value;
        _drones.clear();
        // Drones are siblings of the ability: both are children of the robot, and the slot number
        // ties them together.
        for (ClientEntity& child : contexts.client().GetEntitiesWithParent(mirror->parent().Value)) {
            if (IsDrone(child, slot)) {
                _drones.push_back(&child);
            }
        }
        CollectTargets(contexts, *mirror, ability->mountPoint().pivot->Position());
        if (!_targets.empty()) {
            // A higher priority comes first, and distance decides within the same one. A robot at
            // squared distance 4, a boss's thing at 100 and another thing at 900 are sorted as
            // 900, 100, 4.
            std::sort(_targets.begin(), _targets.end(), [](const EntityWithDistance& a, const EntityWithDistance& b) {
                return a.priority != b.priority ? a.priority > b.priority : a.distanceSqr < b.distanceSqr;
            });
            // Pairs the two lists by index up to the end of the shorter. Five drones and three
            // targets give three requests and leave two drones without one; two drones and three
            // targets leave the farthest target of the lowest priority alone.
            for (std::size_t index = 0; index < std::min(_drones.size(), _targets.size()); ++index) {
                _drones[index]->ReplaceShootRequested({ShootRequestedToEntity{
                    _targets[index].entity->entityIdentity().value, 0, AimZoneKind::Predictive}});
            }
        }
        // The handler outlives the entities, so no pointer may stay behind after the call.
        // Clearing keeps the capacity for the next volley.
        _drones.clear();
        _targets.clear();
        return ProcessState::Terminate;
    }

    // Fills `_targets` in group order; Handle sorts them. Positions come from the client's
    // entities, whereas teams and the robot test come from the server's twins.
    void CollectTargets(Contexts& contexts, const ServerEntity& mirror, Vector3 pivot) {
        _targets.clear();
        const Maybe<Team> seeker = TeamUtils::GetTeam(mirror, contexts);
        const SwarmAbilityComponent& swarm = mirror.swarmAbility();
        for (ClientEntity& candidate :
             contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::EntityIdentity, ClientMatcher::Position,
                                                             ClientMatcher::VisibleTeam, ClientMatcher::Health))) {
            // A candidate that the server context doesn't know has no team to judge by and is left
            // out, as are friends.
            const ServerEntity* twin = contexts.server().FindEntity(candidate.entityIdentity().value);
            if (twin == nullptr || !TeamUtils::IsEnemyOf(*twin, seeker, contexts)) {
                continue;
            }
            // An empty result means outside the cylinder. Distance and radius are both squared,
            // which spares a square root per candidate; EnrichMetaData did the squaring of the
            // radius.
            const Maybe<float> distanceSqr = GeometryUtils::IsInCylinderSqr(
                candidate.position().value, pivot, swarm.targetingHeight, swarm.targetingRadiusSqr);
            if (!distanceSqr) {
                continue;
            }
            const Maybe<Team> team = TeamUtils::GetTeam(*twin, contexts);
            // The robot test comes first, so a robot of the Evil team gets 1 and not 2. A thing
            // without a team falls through to 3.
            const int priority = twin->hasCharacter() ? 1 : team && *team == Team::Evil ? 2 : 3;
            _targets.push_back({&candidate, *distanceSqr, priority});
        }
    }

    // Both are empty between calls: the early returns come before they are filled, and the end of
    // Handle clears them.
    std::vector<ClientEntity*> _drones;
    std::vector<EntityWithDistance> _targets;
};

/// Heals the robot of a swarm once, for one drone hit.
class SwarmServerHealProcess final : public ProcessHandler<ServerEntity> {
public:
    static AnyRef<IProcessHandler> Instance() {
        static SwarmServerHealProcess instance;
        return AnyRef<IProcessHandler>::Static(instance);
    }

private:
    // Looks up swarm and robot when the process runs, not when the hit lands, so a swarm or robot
    // that vanished during the delay simply ends the process. A missing swarm leaves `robot` null
    // too, which is why the one check below covers both.
    ProcessState Handle(Contexts& contexts, ServerEntity& process, float) override {
        const ServerEntity* swarm = contexts.server().FindEntity(process.swarmAbilityReference().swarmAbilityId);
        ServerEntity* robot = swarm != nullptr ? contexts.server().FindEntity(swarm->parent().Value) : nullptr;
        // A wreck gets no health, which would make it count as alive again.
        if (robot == nullptr || robot->hasDead() || !robot->hasHealth() || !robot->hasMaxHealth()) {
            return ProcessState::Terminate;
        }
        const SwarmAbilityComponent& settings = swarm->swarmAbility();
        const std::uint32_t maxHealth = robot->maxHealth().value;
        // The percentage is a whole number of hundredths of the maximum, not of the current
        // health: 25 with a maximum of 1000 gives 250.
        const auto bonus =
            SaturatingCast<std::int64_t>(settings.restoreHealthPercent / 100 * static_cast<float>(maxHealth));
        // Summed in signed 64 bits, so neither a negative absolute amount nor a large sum wraps
        // around as it would in the unsigned health.
        const std::int64_t health =
            static_cast<std::int64_t>(robot->health().value) + bonus + settings.restoreHealthAbsolute;
        // Kept between 0 and the maximum: 950 + 250 + 10 = 1210 is stored as 1000.
        robot->health().value =
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(health, 0, static_cast<std::int64_t>(maxHealth)));
        return ProcessState::Terminate;
    }
};

// The base class picks the blueprints that have a swarm component, creates the ability and copies
// its essentials; this class adds what is particular to a swarm.
class SwarmServerCreateSystem final : public InitCharacterAbilityBase {
public:
    SwarmServerCreateSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                            IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasSwarmAbility) {}

private:
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        // The settings are copied whole, since the server systems read delays, healing and
        // cooldown from the ability itself. The client's shooting process reads radius and height
        // from its mirror, hence the replication below.
        ability.ReplaceSwarmAbility(blueprint.swarmAbility());
        ReplicationUtils::AddReplication<SwarmAbilityComponent>(ability, ReplicationKind::Public);
        ReplicationUtils::AddReplication<SwarmAbilityBlockedComponent>(ability, ReplicationKind::Public);
        ReplicationUtils::AddReplication<SwarmShootDelayComponent>(ability, ReplicationKind::Public);
    }
};

/// Starts a volley: the ability is blocked and its shots held back, and the drones' counts are noted.
class SwarmServerActivateAbilitySystem final : public IExecuteSystem {
public:
    SwarmServerActivateAbilitySystem(Contexts& contexts, const ITimeService& time)
        : _server(contexts.server()), _time(time), _events(contexts.events().GetGroup(EventsMatcher::ActivatedEvent)) {}

    // Activation events of other abilities pass through here as well; Activate sorts them out by
    // component. An id without an entity is skipped.
    void Execute() override {
        for (const EventsEntity& event : _events) {
            if (ServerEntity* ability = _server.FindEntity(event.activatedEvent().entityId)) {
                Activate(*ability);
            }
        }
    }

private:
    void Activate(ServerEntity& ability) {
        // A volley under way is left alone. Starting over would reset its clock and take new shot
        // counts, and a drone that had fired could be charged a second time.
        if (ability.hasSwarmServerState() || !ability.hasSwarmAbility()) {
            return;
        }
        SwarmServerStateComponent state{_time.TimeSinceStart(), {}};
        const std::uint32_t slot = ability.characterSlotNumber().value;
        for (ServerEntity& weapon : _server.GetEntitiesWithParent(ability.parent().Value)) {
            if (IsDrone(weapon, slot)) {
                // Leads from a drone back to its swarm when SwarmServerHealOnHitSystem sees the
                // drone as a source of damage. The end of the volley leaves it in place, so a hit
                // that lands later still finds the swarm.
                weapon.ReplaceSwarmWeapon({ability.entityIdentity().value});
                // The count before the volley is the baseline: with 7 noted here, a later 8 means
                // that the drone has fired.
                state.waitWeaponShooting[weapon.entityIdentity().value] = static_cast<int>(ShotsOf(weapon));
            }
        }
        // Added after the loop because the map is moved, not copied. With this component the
        // ability enters the group that SwarmServerUpdateAbilitySystem goes through.
        ability.ReplaceSwarmServerState(std::move(state));
        ability.isSwarmShootDelay(true);
        ReplicationUtils::AddReplication<SwarmShootDelayComponent>(ability, ReplicationKind::Private);
        // Blocking lasts longer than the delay: the delay flag falls when the drones may shoot,
        // this one when the shooting phase is over.
        ability.isSwarmAbilityBlocked(true);
        ReplicationUtils::AddReplication<SwarmAbilityBlockedComponent>(ability, ReplicationKind::Private);
    }

    ServerContext& _server;
    const ITimeService& _time;
    Group<EventsEntity>& _events;
};

/// Releases the volley after its delay, lengthens the cooldown for each drone that fired, and ends the phase.
class SwarmServerUpdateAbilitySystem final : public IExecuteSystem {
public:
    SwarmServerUpdateAbilitySystem(Contexts& contexts, const ITimeService& time)
        : _server(contexts.server()), _time(time), _volleys(_server.GetGroup(ServerMatcher::SwarmServerState)) {}

    // Update may remove SwarmServerState, which takes the ability out of the group. Going through
    // a copy keeps that from disturbing the iteration.
    void Execute() override {
        _copy.clear();
        for (ServerEntity& ability : _volleys) {
            _copy.push_back(ability);
        }
        for (const Ref<ServerEntity>& ability : _copy) {
            Update(*ability);
        }
        _copy.clear();
    }

private:
    // With a delay of 1, nothing happens before second 1. The first call from then on drops the
    // delay flag, later calls look for shots, and the first of those at second 3 or after also
    // ends the volley.
    void Update(ServerEntity& ability) {
        const SwarmAbilityComponent& swarm = ability.swarmAbility();
        const float elapsed = _time.TimeSinceStart() - ability.swarmServerState().startTime;
        if (elapsed < swarm.activationDelay) {
            return;
        }
        if (ability.isSwarmShootDelay()) {
            ability.isSwarmShootDelay(false);
            // The call that releases the volley does no more, so even after a very long frame
            // there is a further call that looks for shots before the state goes.
            return;
        }
        auto& waiting = ability.swarmServerState().waitWeaponShooting;
        // Drones that fired are collected first and erased afterwards, since erasing from the map
        // inside this loop would invalidate its iterator.
        _fired.clear();
        for (const auto& [weaponId, shots] : waiting) {
            const ServerEntity* weapon = _server.FindEntity(weaponId);
            if (weapon == nullptr) {
                ServerLog.Error("Swarm weapon not found (swarm_id={0},weapon_id={1})", ability.entityIdentity().value,
                                weaponId);
            } else if (std::cmp_not_equal(ShotsOf(*weapon), shots)) {
                // Each drone is listed once, however far its count has moved: from 7 to 9 costs as
                // much as from 7 to 8.
                _fired.push_back(weaponId);
            }
        }
        if (!_fired.empty()) {
            // Without a cooldown the sum starts at minus the elapsed time, so it is reckoned from
            // the activation. Two drones found at 1.5 seconds with 5 each give -1.5 + 10 = 8.5. If
            // a third is found when the current time is 8, the result is 13.
            float cooldown = ability.hasSimpleCooldown() ? ability.simpleCooldown().currentTime : -elapsed;
            for (const RukEntityId& weaponId : _fired) {
                // Once erased, a drone can't be charged again in this volley.
                waiting.erase(weaponId);
                cooldown += swarm.cooldownPerTarget;
            }
            ability.ReplaceSimpleCooldown({cooldown, cooldown});
        }
        if (elapsed >= swarm.activationDelay + ShootingPhase) {
            // `waiting` refers into this component, so the removal has to follow its last use.
            // Drones that haven't fired by now add nothing to the cooldown.
            ability.RemoveSwarmServerState();
            ability.isSwarmAbilityBlocked(false);
        }
    }

    ServerContext& _server;
    const ITimeService& _time;
    Group<ServerEntity>& _volleys;
    // Scratch lists, kept as members to reuse their memory. `_copy` is empty between calls, and
    // Update clears `_fired` before it fills it.
    std::vector<Ref<ServerEntity>> _copy;
    std::vector<RukEntityId> _fired;
};

/// Each hit of a drone on material health heals its robot, after a delay.
class SwarmServerHealOnHitSystem final : public IExecuteSystem {
public:
    explicit SwarmServerHealOnHitSystem(Contexts& contexts)
        : _server(contexts.server()), _damage(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)) {}

    void Execute() override {
        for (const EventsEntity& event : _damage) {
            Handle(event.damageDoneEvent());
        }
    }

private:
    // Follows the damage to its source and from there to the swarm, and stops at the first link
    // that is missing.
    void Handle(const DamageDoneEvent& damage) {
        if (damage.isEffect) {
            return;
        }
        const ServerEntity* victim = _server.FindEntity(damage.victimId);
        // A victim without a health kind counts as material; a kind has to be there and differ to
        // rule the hit out.
        if (victim == nullptr || (victim->hasHealthKind() && victim->healthKind().value != HealthKind::Material)) {
            return;
        }
        const ServerEntity* drone = _server.FindEntity(damage.sourceId);
        // The component comes from an activation, so a drone that hasn't yet been part of a volley
        // heals nothing.
        if (drone == nullptr || !drone->hasSwarmWeapon()) {
            return;
        }
        const RukEntityId swarmId = drone->swarmWeapon().swarmAbilityId;
        const ServerEntity* swarm = _server.FindEntity(swarmId);
        if (swarm == nullptr) {
            return;
        }
        // Three hits in one event make three processes, each with the full amount, and zero hits
        // make none. The cap at maximum health is applied when each of them runs.
        for (std::uint32_t hit = 0; hit < damage.hitsCount; ++hit) {
            ServerEntity& process = ProcessUtils::CreateProcess(
                _server, Symbol::ValueOf("Process.SwarmServerHealProcess"), SwarmServerHealProcess::Instance(),
                swarm->swarmAbility().restoreHealthDelay);
            // The id is stored, not a pointer, since the swarm may be gone once the delay has
            // passed.
            process.AddSwarmAbilityReference({swarmId});
        }
    }

    ServerContext& _server;
    Group<EventsEntity>& _damage;
};

/// Notes the swarms that reach this client, which get their pivot once they are built.
class SwarmClientScheduleInitAbilitySystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    // The final `false` lets swarms through whether or not they carry a kind code.
    explicit SwarmClientScheduleInitAbilitySystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::SwarmAbility.Added(), &ServerEntity::hasSwarmAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddSwarmClientInitAbilityRequest({id}); }, false) {}
};

// Finds the swarm's description among the robot's scene objects and hangs the ability on the pivot
// it names.
class SwarmClientInitAbilitySystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit SwarmClientInitAbilitySystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(
              contexts, ClientMatcher::SwarmClientInitAbilityRequest,
              [](const ClientEntity& request) { return request.swarmClientInitAbilityRequest().abilityEntityId; }) {}

private:
    // The base class destroys the request after this call whatever the outcome, so a robot without
    // a view isn't tried again here. Use makes another attempt when the player fires the swarm.
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        const ClientEntity* robot = mirror != nullptr ? _contexts.client().FindEntity(mirror->parent().Value) : nullptr;
        if (robot == nullptr || !robot->hasView()) {
            InitLog.Error("Owner does not has view. Possible wrong execution order?");
            return;
        }
        SceneObject& view = robot->view().Controller->Transform();
        for (const auto* description : view.FindAllInChildren<SwarmAbilityDescription>()) {
            // A robot may hold several swarms, told apart by slot number. A description without a
            // slot component matches none.
            const auto* slot = description->Object().Find<AbilityEngineSlotNumber>();
            if (slot == nullptr || slot->slotNumber != ability.characterSlotNumber().value) {
                continue;
            }
            if (ability.hasMountPoint()) {
                InitLog.Error("Unexpected attempt to attach swarm mount point, which already mounted{0}",
                              LogUtils::DumpSignificantEntity(ability, _contexts.client()));
            } else {
                ability.AddMountPoint({PivotOf(description, view, InitLog)});
            }
            return;
        }
    }
};

} // namespace

// The object is made on the first call and shared by all swarms, so it must not hold data of a
// single one.
SwarmClientAbilityBehaviour& SwarmClientAbilityBehaviour::Instance() {
    static SwarmClientAbilityBehaviour instance;
    return instance;
}

bool SwarmClientAbilityBehaviour::IsAbilityCanBeUsed(Contexts& contexts, ClientEntity&, ClientEntity& ability) const {
    const ServerEntity* mirror = contexts.server().FindEntity(ability.entityIdentity().value);
    // Two signs of a volley are tested: the server's flag, and the local process, which exists
    // from the moment of use even if the flag has yet to show in the mirror.
    return mirror != nullptr && !mirror->isSwarmAbilityBlocked() &&
           contexts.client().GetEntityWithSwarmClientState(ability.entityIdentity().value) == nullptr;
}

// Checks for a running process itself, so a call without IsAbilityCanBeUsed before it doesn't
// start a second one for the same swarm.
void SwarmClientAbilityBehaviour::Use(Contexts& contexts, ClientEntity& character, ClientEntity& swarm) {
    const RukEntityId id = swarm.entityIdentity().value;
    if (contexts.client().GetEntityWithSwarmClientState(id) != nullptr) {
        return;
    }
    // Makes up for a mount point that the setup didn't attach. Without a view the process is still
    // created, but ends itself after the delay for want of a pivot.
    if (!swarm.hasMountPoint() && character.hasView()) {
        SceneObject& view = character.view().Controller->Transform();
        swarm.AddMountPoint({PivotOf(view.FindInChildren<SwarmAbilityDescription>(), view, InitLog)});
    }
    ClientEntity& process = ProcessUtils::CreateProcess(
        contexts.client(), Symbol::ValueOf("Process.SwarmClientShootProcess"), SwarmClientShootProcess::Instance());
    // This component is both the process's link to its swarm and the mark by which a running
    // volley is found.
    process.AddSwarmClientState({id});
}

void SwarmAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    // The radius is described in plain metres; its square is formed in EnrichMetaData.
    fields("activationDelay", activationDelay);
    fields("targetingRadius", targetingRadius);
    fields("targetingHeight", targetingHeight);
    fields("targetingPivot", targetingPivot);
    fields("restoreHealthAbsolute", restoreHealthAbsolute);
    fields("restoreHealthPercent", restoreHealthPercent);
    fields("restoreHealthDelay", restoreHealthDelay);
    fields("cooldownPerTarget", cooldownPerTarget);
}

const AbilityId& SwarmAbilityDescription::Id() const {
    return Abilities::Swarm;
}

const ComponentType* SwarmAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    // Initialised by position, so the order must follow the component's members. The radius is
    // squared here, 100 becoming 10000. The pivot is left out: it is a scene object, which the
    // client reads from the description.
    metaDataHolder.ReplaceSwarmAbility({activationDelay, targetingRadius * targetingRadius, targetingHeight,
                                        restoreHealthAbsolute, restoreHealthPercent, restoreHealthDelay,
                                        cooldownPerTarget});
    return &ComponentType::Of<SwarmAbilityComponent>();
}

// Activation and update must share one time service, because elapsed time is the difference
// between a reading in one and a reading in the other.
void SwarmServerGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                 IEntityIdentityFactory& idFactory, const ITimeService& timeService,
                                 ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<SwarmServerCreateSystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<SwarmServerActivateAbilitySystem>(contexts, timeService);
    pipeline.onDamage.Add<SwarmServerHealOnHitSystem>(contexts);
    pipeline.serviceAbility.Add<SwarmServerUpdateAbilitySystem>(contexts, timeService);
}

// The two systems meet in the request entities. A request stays until its ability exists on the
// client, so either order works; it merely shifts when the request is taken.
void SwarmClientGameModule::Init(Contexts& contexts, ClientGameBuilder& builder) {
    builder.initAbilities.Add<SwarmClientInitAbilitySystem>(contexts);
    builder.initAbilities.Add<SwarmClientScheduleInitAbilitySystem>(contexts);
}

} // namespace Qel::Lumo::Shared
