/*
 * Turns a map's contest zone description into plain settings on a meta entity, and runs two views
 * of the live zone. The trigger view counts the robots that touch its box and tells the local
 * player's beholder who enters and leaves, while the beacon view copies the leading side into an
 * animator parameter. Both views start a client process in Embed that names them as its handler,
 * do their timed work in Handle, and end the process in Detach. Both find the zone's state through
 * the server context, so they idle until it is there.
 */
#include "client/battle/combat_views/contest_zone_views.h"

#include "base/fields.h"
#include "client/battle/combat_views/map_definitions.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_graph.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/damage_zones.h"
#include "shared/entities/core_components.h"
#include "shared/physics/animatable_objects.h"
#include "shared/players/lifecycle_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

const Symbol TriggerProcess = Symbol::ValueOf("Process.ContestZoneTriggerView");
const Symbol BeaconProcess = Symbol::ValueOf("Process.ContestZoneBeaconView");

// An unset reference gives an empty string instead of being dereferenced. In ToSerializable the
// empty id is still appended, so the id list stays as long as the list of objects.
std::string IdOf(const Ref<AnimatableObjectDescription>& object) {
    return object ? object->Id().ToString() : std::string();
}

// Null both before a local player is set and while that player has no entity, so callers have to
// test the result.
ClientEntity* LocalActor(Contexts& contexts) {
    ClientContext& client = contexts.client();
    return client.hasLocalPlayer() ? client.GetEntityWithActor(client.localPlayer().Id) : nullptr;
}

// The process may be gone already, which is why the reference is tested first. Clearing it
// afterwards makes a second call do nothing.
void EndProcess(Ref<ClientEntity>& process) {
    if (ClientEntity* entity = process.Get()) {
        entity->Destroy();
    }
    process = nullptr;
}

} // namespace

void ContestZoneDescription::BlockedAreaMap::Describe(Fields& fields) {
    fields("animatableObjects", animatableObjects);
    fields("deathZones", deathZones);
    fields("beacons", beacons);
    fields("spawnPoints", spawnPoints);
    fields.Required("areaId", areaId);
    fields("center", center);
}

// Replaces scene references with ids, names and plain vectors, so the settings hold no references
// into the scene. The order of each list is kept.
ContestZoneSettings::BlockedAreaMap ContestZoneDescription::BlockedAreaMap::ToSerializable() const {
    ContestZoneSettings::BlockedAreaMap area{.areaId = areaId};
    for (const auto& object : animatableObjects) {
        area.animatableObjectIds.push_back(IdOf(object));
    }
    for (const auto& zone : deathZones) {
        area.deathZoneIds.push_back(zone->Id());
    }
    for (const auto& beacon : beacons) {
        area.beacons.push_back(beacon->Name());
    }
    for (const auto& point : spawnPoints) {
        // Stored as a position and a forward direction, which is how a spawn point keeps its
        // facing without the scene object.
        area.spawnPoints.push_back({point->Position(), point->Forward()});
    }
    area.position = center ? center->Position() : Vector3{};
    return area;
}

void ContestZoneDescription::Describe(Fields& fields) {
    fields("startTime", startTime);
    fields("activateTime", activateTime);
    fields("contestTime", contestTime);
    fields("endingTime", endingTime);
    fields("repeatCount", repeatCount);
    fields.Required("activateObject", activateObject);
    fields("activateAnimationName", activateAnimationName);
    fields("deactivateAnimationName", deactivateAnimationName);
    fields("maxScore", maxScore);
    fields("timeBetweenScoreChanges", timeBetweenScoreChanges);
    fields("pointerPerDifference", pointerPerDifference);
    fields("blockedMapAreaAnimationName", blockedMapAreaAnimationName);
    fields("warningAnimationName", warningAnimationName);
    fields("blockedAreasTeamA", blockedAreasTeamA);
    fields("blockedAreasTeamB", blockedAreasTeamB);
}

// Animation names are stored as AnimatorHash values and the activated object as its id. The
// designated initializers must follow the order in which ContestZoneSettings declares its members,
// or the code will not compile. Blocked areas are appended in the order listed for each side.
ContestZoneSettings ContestZoneDescription::ToSettings() const {
    ContestZoneSettings settings{.startTime = startTime,
                                 .activateTime = activateTime,
                                 .contestTime = contestTime,
                                 .endingTime = endingTime,
                                 .repeatCount = repeatCount,
                                 .activateObjectId = IdOf(activateObject),
                                 .activateAnimation = AnimatorHash(activateAnimationName),
                                 .deactivateAnimation = AnimatorHash(deactivateAnimationName),
                                 .maxScore = maxScore,
                                 .timeBetweenScoreChanges = timeBetweenScoreChanges,
                                 .pointerPerDifference = pointerPerDifference};
    for (const BlockedAreaMap& area : blockedAreasTeamA) {
        settings.blockedAreasTeamA.push_back(area.ToSerializable());
    }
    for (const BlockedAreaMap& area : blockedAreasTeamB) {
        settings.blockedAreasTeamB.push_back(area.ToSerializable());
    }
    settings.blockedMapAreaAnimation = AnimatorHash(blockedMapAreaAnimationName);
    settings.warningAnimation = AnimatorHash(warningAnimationName);
    return settings;
}

void ContestZoneDescription::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    CreateDescription(metaContext, metaIdProvider).AddContestZoneSettings({ToSettings()});
}

void ContestZoneTriggerView::Embed(Contexts& contexts) {
    _contexts = &contexts;
    _processEntity = ProcessUtils::CreateProcess(contexts.client(), TriggerProcess, AnyRef<IProcessHandler>(*this));
}

// Clear has to come first: it finds the beholder and the zone through _contexts, and with that
// null it would empty the counters without telling the beholder that the robots left.
void ContestZoneTriggerView::Detach() {
    Clear();
    EndProcess(_processEntity);
    _contexts = nullptr;
}

// Looked up on the first call and kept. The object must have a BoxCollider, since the result is
// dereferenced without a test.
BoxCollider& ContestZoneTriggerView::GetCollider() {
    if (!_collider) {
        _collider = Object().Find<BoxCollider>();
    }
    return *_collider;
}

Vector3 ContestZoneTriggerView::GetSize() {
    // Turning the object can make components of the transformed size negative, so Abs restores
    // them. A box of 4 by 2 by 6 turned 90 degrees about the vertical comes out as 6 by 2 by 4.
    return Abs(Object().TransformVector(GetCollider().Size()));
}

ZoneBeholderComponent* ContestZoneTriggerView::LocalBeholder() const {
    ClientEntity* actor = _contexts != nullptr ? LocalActor(*_contexts) : nullptr;
    return actor != nullptr && actor->hasZoneBeholder() ? &actor->zoneBeholder() : nullptr;
}

Maybe<ZoneInstanceId> ContestZoneTriggerView::ZoneId() const {
    ServerEntity* zone = _contexts != nullptr ? _contexts->server().contestZoneStateEntity() : nullptr;
    return zone != nullptr && zone->hasEntityIdentity() ? Some(ZoneInstanceId::Specific(zone->entityIdentity().value))
                                                        : std::nullopt;
}

// A non-null result also promises that a local beholder and a zone id exist, and OnTriggerStay
// relies on this. A robot without an identity is refused because the counters are keyed by it.
ClientEntity* ContestZoneTriggerView::RobotOf(const Collider& other) const {
    if (_contexts == nullptr || _contexts->server().gameEntity() == nullptr || LocalBeholder() == nullptr ||
        !ZoneId()) {
        return nullptr;
    }
    ClientEntity* robot = ClientEntityUtil::FindViewEntityInParent(
        other.Object(), [](const ClientEntity& entity) { return entity.hasCharacter(); });
    return robot != nullptr && robot->hasEntityIdentity() ? robot : nullptr;
}

// Reports only the lack of a view among the parents. The other refusals of RobotOf, such as no
// game entity or no beholder yet, can lift while the collider stays the same, so they must not be
// given here.
bool ContestZoneTriggerView::RefusesWhileUnchanged(const Collider& other) const {
    return ClientEntityUtil::HasNoViewInParents(other.Object());
}

void ContestZoneTriggerView::OnTriggerStay(Collider& other) {
    const ClientEntity* robot = RobotOf(other);
    if (robot == nullptr) {
        return;
    }
    // Both can be dereferenced below without a test, because RobotOf has just returned a robot and
    // does so only when both exist.
    ZoneBeholderComponent* beholder = LocalBeholder();
    const Maybe<ZoneInstanceId> zone = ZoneId();
    const RukEntityId id = robot->entityIdentity().value;
    if (!_entitiesInZoneCounters.contains(id)) {
        DamageZoneBeholderCompanion::RegisterEntityInZone(*beholder, *zone, id);
    }
    // Every touch sets the countdown back to 3, while the beholder hears of the robot just once,
    // when its counter is first made.
    _entitiesInZoneCounters[id] = InitialFrameCount;
}

ProcessState ContestZoneTriggerView::Handle(Contexts& contexts, Shared::Entity&, float) {
    ZoneBeholderComponent* beholder = LocalBeholder();
    const Maybe<ZoneInstanceId> zone = ZoneId();
    if (beholder == nullptr || !zone) {
        // Without a beholder or a zone the counters stand still: nothing ages and nobody is
        // removed.
        return ProcessState::Continue;
    }
    std::vector<RukEntityId> left;
    for (auto& [id, frames] : _entitiesInZoneCounters) {
        const ClientEntity* robot = contexts.client().GetEntityWithEntityIdentity(id);
        // A robot that is gone without dying is dropped like a dead one.
        const bool isDead = robot == nullptr || robot->hasDead();
        // From 3, the first three calls without a new touch leave 2, 1 and 0, and the fourth
        // reaches -1 and removes the robot. A dead or vanished one goes at once.
        if (isDead || --frames < 0) {
            left.push_back(id);
        }
    }
    // Removal waits for a second loop because erasing from the map while the first one walks it
    // could invalidate the walk.
    for (const RukEntityId id : left) {
        DamageZoneBeholderCompanion::RemoveEntityInZone(*beholder, *zone, id);
        _entitiesInZoneCounters.erase(id);
    }
    return ProcessState::Continue;
}

void ContestZoneTriggerView::Clear() {
    ZoneBeholderComponent* beholder = LocalBeholder();
    const Maybe<ZoneInstanceId> zone = ZoneId();
    if (beholder != nullptr && zone) {
        for (const auto& [id, frames] : _entitiesInZoneCounters) {
            DamageZoneBeholderCompanion::RemoveEntityInZone(*beholder, *zone, id);
        }
    }
    _entitiesInZoneCounters.clear();
}

void ContestZoneBeaconView::Describe(Fields& fields) {
    fields.Required("animator", _animator);
    fields.Required("paramName", _paramName);
}

void ContestZoneBeaconView::Embed(Contexts& contexts) {
    // Hashed once here, so Handle does not repeat it; a later change of _paramName has no effect
    // until the next Embed.
    _paramHash = AnimatorHash(_paramName);
    _contexts = &contexts;
    _processEntity = ProcessUtils::CreateProcess(contexts.client(), BeaconProcess, AnyRef<IProcessHandler>(*this));
}

void ContestZoneBeaconView::Detach() {
    EndProcess(_processEntity);
    _contexts = nullptr;
}

ProcessState ContestZoneBeaconView::Handle(Contexts& contexts, Shared::Entity&, float) {
    ServerContext& server = contexts.server();
    const ServerEntity* game = server.gameEntity();
    if (!server.hasContestZoneState() || game == nullptr || !game->hasGameTime()) {
        return ProcessState::Continue;
    }
    ClientContext& client = contexts.client();
    // The player's entity is taken from the server context, unlike in LocalActor, and its team is
    // read from there.
    const ServerEntity* actor = client.hasLocalPlayer() ? server.GetEntityWithActor(client.localPlayer().Id) : nullptr;
    if (actor == nullptr || !actor->hasTeam() ||
        server.contestZoneState().State != ContestZoneStateComponent::ZoneState::Contest) {
        // Outside the Contest state the parameter is not written, so the animator keeps the last
        // value set.
        return ProcessState::Continue;
    }
    const Team team = actor->team().value;
    const Team leader = server.contestZoneStateEntity()->contestZoneScore().GetWinningTeam();
    // The value is relative to the local player. When side A leads, a player of A gets -1 and a
    // player of B gets 1; a leader that is neither side gives 0.
    const float value = leader == team                            ? OwnedByAllyTeam
                        : leader == TeamUtils::GetEnemyTeam(team) ? OwnedByEnemyTeam
                                                                  : OwnedByNoOne;
    if (Animator* animator = _animator.Get()) {
        animator->SetFloat(AnimatorKey(_paramHash), value);
    }
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
