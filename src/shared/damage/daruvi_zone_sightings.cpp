/*
 * Works out which targets the local player's client sees inside the Daruvi zones, anew on each
 * Execute. Reset drops the last frame's batch and sightings, ScheduleRaycasts filters targets by
 * team and by a cylinder and queues a ray for those left, and RegisterTargetsInZones casts the
 * batch in one go and records the targets whose ray hit nothing. The three steps must run in this
 * order. Commands, zone ids and target ids are parallel lists, so one index names the same ray in
 * each of them and in the results.
 */
#include "shared/damage/daruvi_zone_sightings.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/damage_zones.h"
#include "shared/entities/core_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// Layers 0 and 10: the ground and walls, and the shields.
constexpr LayerMask HitMask{1025};
constexpr std::size_t InitialCapacity = 100;

// Empty when the actor is missing or has no team, which the caller does not treat as an ally.
Maybe<Team> TeamOfActor(const ServerContext& server, RukActorId actorId) {
    const ServerEntity* actor = server.FindActor(actorId);
    return actor != nullptr && actor->hasTeam() ? Maybe<Team>(actor->team().value) : std::nullopt;
}

} // namespace

ClientDaruviTrackZonePopulationSystem::ClientDaruviTrackZonePopulationSystem(Contexts& contexts)
    : _contexts(contexts), _abilities(contexts.server().GetGroup(ServerMatcher::DaruviAbility)),
      _targets(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::EntityIdentity, ServerMatcher::Health).NoneOf(ServerMatcher::Dead))) {
    _commands.reserve(InitialCapacity);
}

void ClientDaruviTrackZonePopulationSystem::Execute() {
    Reset();
    for (const ServerEntity& ability : _abilities) {
        if (ability.isActive()) {
            ScheduleRaycasts(ability);
        }
    }
    RegisterTargetsInZones();
}

// Clears the zones of inactive abilities too, so an ability that switches off loses its sightings
// on the next run. Without this, a target that walked out would stay registered, since later steps
// only add.
void ClientDaruviTrackZonePopulationSystem::Reset() {
    _scheduled = 0;
    _commands.clear();
    _zoneIds.clear();
    _targetIds.clear();
    ClientEntity* actor = _contexts.client().FindActor(_contexts.client().localPlayer().Id);
    if (_abilities.IsEmpty() || actor == nullptr || !actor->hasZoneBeholder()) {
        return;
    }
    for (const ServerEntity& ability : _abilities) {
        DamageZoneBeholderCompanion::ClearZone(actor->zoneBeholder(), ability.entityIdentity().value);
    }
}

// The zone's id is the ability's own entity id, which also finds its client entity. That entity
// supplies the pivot, and without one the zone gets no rays this frame.
void ClientDaruviTrackZonePopulationSystem::ScheduleRaycasts(const ServerEntity& ability) {
    const ClientEntity* clientAbility = _contexts.client().FindEntity(ability.entityIdentity().value);
    if (clientAbility == nullptr || !clientAbility->hasMountPoint() || !clientAbility->mountPoint().pivot) {
        return;
    }
    const RukEntityId zoneId = ability.entityIdentity().value;
    const Maybe<Team> ownerTeam = TeamOfActor(_contexts.server(), ability.ownerId().Value);
    const Vector3 center = clientAbility->mountPoint().pivot->Position();
    const DaruviAbilityComponent& daruvi = ability.daruviAbility();
    const float radius = daruvi.actualZoneRadius;

    for (const ServerEntity& candidate : _targets) {
        const ClientEntity* target = _contexts.client().FindEntity(candidate.entityIdentity().value);
        if (target == nullptr || !target->isPhysicalDamageAcceptor() ||
            (!target->hasAimPoint() && !target->hasPosition())) {
            continue;
        }
        // Only a known match of teams excludes a target. One without an owner, or whose team
        // cannot be found, stays a candidate.
        if (candidate.hasOwnerId()) {
            const Maybe<Team> targetTeam = TeamOfActor(_contexts.server(), candidate.ownerId().Value);
            if (ownerTeam && targetTeam && *ownerTeam == *targetTeam) {
                continue;
            }
        }
        const Vector3 point = target->hasAimPointProvider() && target->aimPointProvider().provider
                                  ? target->aimPointProvider().provider->GetAimPoint(0).Position()
                                  : target->position().value;
        // The radius is passed squared and the height doubled: a radius of 5 and a zoneHeight of 3
        // go in as 25 and 6.
        if (PhysicsUtils::IsPositionInCylinderZone(point, center, 2 * daruvi.zoneHeight, radius * radius)) {
            ScheduleRaycast(zoneId, candidate.entityIdentity().value, center, point);
        }
    }
}

void ClientDaruviTrackZonePopulationSystem::ScheduleRaycast(RukEntityId zoneId, RukEntityId targetId, Vector3 from,
                                                            Vector3 to) {
    // Doubling relies on the constructor's reserve, as a capacity of 0 would stay 0. Clearing the
    // list keeps its capacity for later frames.
    if (_commands.size() == _commands.capacity()) {
        _commands.reserve(_commands.capacity() * 2);
    }
    const Vector3 line = to - from;
    const float length = Length(line);
    // The direction has length 1: a line of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). A
    // target practically at the pivot gets a zero direction, which avoids dividing by zero.
    _commands.push_back({from, length > 0.00001F ? line / length : Vector3::Zero, length, 0, HitMask});
    _zoneIds.push_back(zoneId);
    _targetIds.push_back(targetId);
    ++_scheduled;
}

void ClientDaruviTrackZonePopulationSystem::RegisterTargetsInZones() {
    if (_scheduled == 0) {
        return;
    }
    ClientEntity* actor = _contexts.client().FindActor(_contexts.client().localPlayer().Id);
    const ClientEntity* anyAbility = nullptr;
    // The ability found here only gives access to the physics world, so it need not be active or
    // own any of the rays. A queued ray means that some ability had a pivot this frame.
    for (const ServerEntity& ability : _abilities) {
        anyAbility = _contexts.client().FindEntity(ability.entityIdentity().value);
        if (anyAbility != nullptr && anyAbility->hasMountPoint() && anyAbility->mountPoint().pivot) {
            break;
        }
    }
    if (actor == nullptr || anyAbility == nullptr || !anyAbility->hasMountPoint()) {
        return;
    }
    // Added only once there are rays to cast; until then Reset has nothing to clear.
    if (!actor->hasZoneBeholder()) {
        actor->AddZoneBeholder({});
    }
    _results.assign(_commands.size(), CastHit{});
    anyAbility->mountPoint().pivot->World().Get<PhysicsWorld>().CastBatch(_commands, _results);
    for (int index = 0; index < _scheduled; ++index) {
        // No collider means that no ground, wall or shield lies between pivot and target.
        if (!_results[index].collider) {
            DamageZoneBeholderCompanion::RegisterEntityInZone(actor->zoneBeholder(), _zoneIds[index],
                                                              _targetIds[index]);
        }
    }
    _results.clear();
}

} // namespace Qel::Lumo::Shared
