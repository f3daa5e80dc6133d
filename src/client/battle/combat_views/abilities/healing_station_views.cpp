/*
 * Runs a healing station on the client: who it heals, and the beams and sounds that show it. On
 * the client that controls the station, the view controller searches the zone at intervals and
 * writes the hurt robots of the owner's team to its own entity. The target list that is shown
 * comes from the server context instead, so every client draws from the same source. Each frame
 * the animation part compares that list with the beams it has, starting and finishing beams to
 * match. Beams are borrowed from a pool that stations share through the world; it is created when
 * a station is embedded and cleared when the match completes.
 */
#include "client/battle/combat_views/abilities/healing_station_views.h"

#include "base/fields.h"
#include "client/battle/combat_views/abilities/drop_item_views.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/assets/assets.h"
#include "platform/graphics/graphics.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/abilities/healing_station.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/teams/team_utils.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

// Gives `Team::None` both for an actor that is not found and for one without a team.
Team TeamOfActor(const Contexts& contexts, RukActorId actorId) {
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    return actor != nullptr && actor->hasTeam() ? actor->team().value : Team::None;
}

/// The robot of the local player, as the room sees it.
Maybe<RukEntityId> LocalRobot(const Contexts& contexts) {
    const ServerEntity* actor = contexts.server().FindActor(contexts.client().localPlayer().Id);
    return actor != nullptr && actor->hasSpawnedCharacter() ? Some(actor->spawnedCharacter().CharacterId)
                                                            : std::nullopt;
}

} // namespace

void HealingStationViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator,
                                                  Contexts& contexts, ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    _stationId = entity.entityIdentity().value;
    // A station without health cannot be killed, so it should not be aimed at or hit either.
    if (!entity.hasHealth()) {
        DisableHitBox(Object());
    }
    if (entity.hasPosition()) {
        Object().SetPosition(entity.position().value);
    }
    _process.Start(contexts, "HealingStationViewController", *this);
    // The entity has to carry this component already, as it is read without a check. The delay
    // starts at a full interval, so the first search comes one interval after the view appears.
    const HealingStationComponent& station = entity.healingStation();
    _zoneRadius = station.zoneRadius;
    _zoneHeight = station.zoneHeight;
    _maxDelay = _delay = station.healingTickInterval;
    _hits = {};
    _targetList.clear();
    _sendTargetList.clear();
    // Read once here; `FindTargets` compares units with this stored team, not with the owner's
    // current one.
    _ownerTeam = entity.hasOwnerId() ? TeamOfActor(contexts, entity.ownerId().Value) : Team::None;
    if (!entity.hasPhysicsMoveBehaviourCollection()) {
        entity.AddPhysicsMoveBehaviourCollection({});
    }
}

void HealingStationViewController::DestroyView() {
    // The process is stopped first, so that `Handle` is not called for a view that is being taken
    // down.
    _process.Stop();
    ViewControllerBase::DestroyView();
    Object().Destroy();
}

ProcessState HealingStationViewController::Handle(Contexts& contexts, Shared::Entity&, float deltaTime) {
    // The flag follows the room's list and not the robot's position: a local robot that stands in
    // the radius but is not listed counts as outside. It drops to false when the station, its list
    // or the robot is missing.
    _isLocalCharacterInsideZone = false;
    const ServerEntity* station = contexts.server().FindEntity(_stationId);
    if (station != nullptr && station->hasHealingStationTargetList() &&
        !station->healingStationTargetList().targetList.empty()) {
        if (const Maybe<RukEntityId> robot = LocalRobot(contexts)) {
            _isLocalCharacterInsideZone =
                std::ranges::count(station->healingStationTargetList().targetList, robot->Value()) > 0;
        }
    }
    _delay -= deltaTime;
    if (_delay > 0) {
        return ProcessState::Continue;
    }
    // The delay restarts from the full interval, and the overshoot is dropped. With an interval of
    // 0.5 and frames of 0.2 it goes 0.3, 0.1, -0.1, so a search runs after 0.6 seconds. It
    // restarts on clients that do not control the station too, so one that gains control waits no
    // more than the rest of an interval.
    _delay = _maxDelay;
    if (station != nullptr && ClientSpawnDropItemHealingStationSystem::IsControlledBy(
                                  *station, contexts, contexts.client().localPlayer().Id)) {
        FindTargets(contexts);
    }
    return ProcessState::Continue;
}

void HealingStationViewController::FindTargets(Contexts& contexts) {
    // The zone is centred on the station. With a height of 4 and the station at y = 1, the cast
    // starts at y = 3 and travels 4 down to y = -1.
    const Vector3 top = Object().Position() + Vector3::Up * (_zoneHeight / 2);
    const int found = World().Get<PhysicsWorld>().CastAll(
        {top, Vector3::Down, _zoneHeight, _zoneRadius, LayerMask::Of(GameLayers::Character), Triggers::Hit}, _hits);
    _targetList.clear();
    for (int i = 0; i < found && _hits[i].collider; ++i) {
        const IViewController* view = ViewControllerCompanion::FindViewInParents(_hits[i].collider->Object());
        const ClientEntity* unit = view != nullptr ? view->FindEntity() : nullptr;
        if (unit == nullptr || !unit->hasEntityIdentity() || !unit->hasOwnerId() ||
            TeamOfActor(contexts, unit->ownerId().Value) != _ownerTeam) {
            continue;
        }
        const std::uint32_t id = unit->entityIdentity().value.Value();
        // Health is judged by the server context's entity, while the owner comes from the
        // client's. One robot can be hit through several colliders, so an id that is already
        // listed is skipped.
        const ServerEntity* mirror = contexts.server().FindEntity(unit->entityIdentity().value);
        if (mirror == nullptr || !mirror->hasHealth() || std::ranges::count(_targetList, id) > 0) {
            continue;
        }
        // A unit without a maximum counts as hurt, since there is nothing to compare its health
        // with.
        if (!mirror->hasMaxHealth() || mirror->health().value < mirror->maxHealth().value) {
            _targetList.push_back(id);
        }
    }
    // Hits may come in a different order each time. Sorting makes {7, 3} and {3, 7} equal, so the
    // component is replaced just when the set of targets changes. When the last target leaves, the
    // empty list differs from the one sent before and is written as well.
    std::ranges::sort(_targetList);
    if (_targetList != _sendTargetList) {
        Entity().ReplaceHealingStationTargetList({_targetList});
        _sendTargetList = _targetList;
    }
}

void HealingStationViewController::UpdateEntityWithDataFromView() {
    ClientEntity& entity = Entity();
    entity.ReplacePosition({Object().Position()});
    entity.ReplaceBodyRotation({Object().Rotation()});
}

void HealingStationViewController::UpdateViewWithDataFromEntity(bool) {
    if (Entity().hasPosition()) {
        Object().SetPosition(Entity().position().value);
    }
}

// The requested position is ignored and the current one returned, so the station stays in place.
Vector3 HealingStationViewController::MoveTo(Vector3) {
    return Object().Position();
}

// Each station calls this when it is embedded, so a pool that exists is kept along with its beams.
void HealingStationVfxPool::CreatePool() {
    if (_pool) {
        return;
    }
    _pool.emplace(Capacity, TimeSpan::MaxValue(), [](Ref<BezierLineRendererEffect>&) {});
    _poolParent = _world.Create(std::string(PoolName));
}

void HealingStationVfxPool::ClearPool() {
    if (!_pool) {
        return;
    }
    _pool->Dispose();
    _pool.reset();
    if (_poolParent) {
        _poolParent->Destroy();
    }
    _poolParent = {};
}

// The pool has to exist, since it is used without a check; `Handle` tests for a cleared one before
// it gets here. Leased beams whose object is gone are dropped until a live one turns up or the
// pool has no more. The template matters just for a beam that is newly made.
BezierLineRendererEffect& HealingStationVfxPool::GetFromPool(const AssetPath& vfxTemplate) {
    while (Maybe<Ref<BezierLineRendererEffect>> leased = _pool->Lease()) {
        if (*leased) {
            (*leased)->Object().SetActive(true);
            return **leased;
        }
    }
    SceneObject& made = _world.Get<Assets>().Instantiate(vfxTemplate.path, _poolParent.Get());
    made.SetLocalPosition(Vector3::Zero);
    made.SetActive(true);
    auto& beam = made.Get<BezierLineRendererEffect>();
    beam.Init();
    return beam;
}

// Also works after `ClearPool`: a beam that has no pool to go to, or that the pool does not take,
// is destroyed.
void HealingStationVfxPool::ReturnToPool(BezierLineRendererEffect& beam) {
    if (_pool && _pool->Return(Ref<BezierLineRendererEffect>(beam))) {
        beam.Object().SetActive(false);
    } else {
        beam.Object().Destroy();
    }
}

void HealingStationAnimationControllerPart::Describe(Fields& fields) {
    fields.Required("vfxTemplate", _vfxTemplate);
    fields.Required("vfxPoint", _vfxPoint);
    fields.Required("decalProjector", _decalProjector);
    fields("allyMaterial", _allyMaterial);
    fields("enemyMaterial", _enemyMaterial);
    fields("inRadiusSoundController", _inRadiusSoundController);
    fields("healingSoundController", _healingSoundController);
}

HealingStationVfxPool& HealingStationAnimationControllerPart::Pool() const {
    return World().Get<HealingStationVfxPool>();
}

void HealingStationAnimationControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _clientEntity = entity;
    _stationId = entity.entityIdentity().value;
    _viewController = Object().Find<HealingStationViewController>();
    _process.Start(contexts, ProcessName, *this);
    Pool().CreatePool();

    const HealingStationComponent& station = entity.healingStation();
    const float size = station.zoneRadius * DecalSizeMod;
    _decalProjector->SetSize({size, size});
    const std::string& material =
        EcsTeamExtensions::IsUnionToLocalPlayer(entity, contexts) ? _allyMaterial : _enemyMaterial;
    // With no material named, the decal keeps the one it has. The side is chosen once here, when
    // the station is embedded.
    if (!material.empty()) {
        _decalProjector->SetSharedMaterial(World().Get<Graphics>().FindMaterial(material));
    }
}

void HealingStationAnimationControllerPart::DetachFromEntity(ClientEntity&) {
    ClearStation();
    _process.Stop();
    _clientEntity = {};
}

// The order matters: `FillNewTargets` rebuilds `_actualTargets`, which `RemoveOldTargets` compares
// the beams with, and the beams it finishes then wait for `ReturnFinishedBeams`. While the pool is
// cleared nothing runs, because a new target would need a beam from it.
ProcessState HealingStationAnimationControllerPart::Handle(Contexts& contexts, Shared::Entity&, float) {
    if (Pool().IsCleared()) {
        return ProcessState::Continue;
    }
    FillNewTargets(contexts);
    RemoveOldTargets();
    ReturnFinishedBeams();
    for (const std::uint32_t id : _assignedOrder) {
        _assignedEffects.at(id)->Execute();
    }
    UpdateZoneSound();
    return ProcessState::Continue;
}

Maybe<RukEntityId> HealingStationAnimationControllerPart::LocalCharacterId(const Contexts& contexts) const {
    return LocalRobot(contexts);
}

void HealingStationAnimationControllerPart::FillNewTargets(Contexts& contexts) {
    // Cleared before the checks, so a station that is missing or has no list leaves no targets,
    // and `RemoveOldTargets` then finishes all its beams.
    _actualTargets.clear();
    const ServerEntity* station = contexts.server().FindEntity(_stationId);
    if (station == nullptr || !station->hasHealingStationTargetList()) {
        return;
    }
    for (const std::uint32_t id : station->healingStationTargetList().targetList) {
        ProcessTarget(contexts, id);
    }
}

void HealingStationAnimationControllerPart::ProcessTarget(Contexts& contexts, std::uint32_t targetId) {
    // Recorded before any return, since a target that already has a beam would otherwise be taken
    // for an old one. A target without a view gets no beam yet and is tried again on the next
    // frame.
    _actualTargets.insert(targetId);
    if (_assignedEffects.contains(targetId)) {
        return;
    }
    const ClientEntity* target = contexts.client().FindEntity(RukEntityId(targetId));
    if (target == nullptr || !target->hasView() || !target->view().Controller) {
        return;
    }
    SceneObject& aim = target->hasAimPointProvider() && target->aimPointProvider().provider
                           ? target->aimPointProvider().provider->GetAimPoint(0)
                           : target->view().Controller->Transform();
    BezierLineRendererEffect& beam = Pool().GetFromPool(_vfxTemplate);
    beam.Object().SetPosition(_vfxPoint->Position());
    // The map and the order list have to hold the same ids: the loops walk the list and look each
    // id up with `at`, which throws for one that is absent.
    _assignedEffects.emplace(targetId, beam);
    _assignedOrder.push_back(targetId);
    beam.PlayEffect(aim, Vector3::Up * TangentLength, Vector3::Up * TangentLength);

    // Starts the healing sound when the beam is for the local robot. The id is remembered so that
    // `RemoveOldTargets` knows which lost target has to stop the sound.
    if (const Maybe<RukEntityId> robot = LocalCharacterId(contexts);
        robot && robot->Value() == targetId && _localCharacterId != robot) {
        _localCharacterId = robot;
        if (_healingSoundController) {
            _healingSoundController->PlaySound();
        }
    }
}

void HealingStationAnimationControllerPart::RemoveOldTargets() {
    if (_assignedEffects.empty()) {
        return;
    }
    _deleteTargets.clear();
    // Old ids are gathered first because the next loop erases from `_assignedOrder`, which cannot
    // be done while walking it. With beams for 3, 7 and 9 and only 7 still a target, 3 and 9 are
    // gathered.
    for (const std::uint32_t id : _assignedOrder) {
        if (!_actualTargets.contains(id)) {
            _deleteTargets.push_back(id);
        }
    }
    for (const std::uint32_t id : _deleteTargets) {
        // A copy of the reference, because the map entry it comes from is erased below.
        const Ref<BezierLineRendererEffect> beam = _assignedEffects.at(id);
        if (beam) {
            beam->FinishEffect();
            _waitingForReturn.push_back(beam);
        }
        _assignedEffects.erase(id);
        std::erase(_assignedOrder, id);
        if (_localCharacterId && _localCharacterId->Value() == id) {
            _localCharacterId = {};
            if (_healingSoundController) {
                _healingSoundController->StopSound();
            }
        }
    }
}

// Beams go back to the pool together: one that is still finishing keeps the whole list waiting for
// a later frame. A beam that is already gone counts as finished and is simply dropped.
void HealingStationAnimationControllerPart::ReturnFinishedBeams() {
    if (_waitingForReturn.empty()) {
        return;
    }
    _removeFromWaitingList.clear();
    for (const Ref<BezierLineRendererEffect>& beam : _waitingForReturn) {
        if (beam && !beam->IsFinishComplete()) {
            return;
        }
        _removeFromWaitingList.push_back(beam);
    }
    for (const Ref<BezierLineRendererEffect>& beam : _removeFromWaitingList) {
        if (beam) {
            Pool().ReturnToPool(*beam);
        }
    }
    _waitingForReturn.clear();
}

void HealingStationAnimationControllerPart::UpdateZoneSound() {
    const bool inside = _viewController && _viewController->IsLocalCharacterInsideZone();
    // Acts on a change alone, so the sound is not started again on each frame spent inside.
    if (inside == _lastStatePlayerInsideZone) {
        return;
    }
    _lastStatePlayerInsideZone = inside;
    if (_inRadiusSoundController) {
        inside ? _inRadiusSoundController->PlaySound() : _inRadiusSoundController->StopSound();
    }
}

// Hands beams back at once, without waiting for them to finish. A beam is in either the assigned
// map or the waiting list, as `RemoveOldTargets` moves it from one to the other, so none is
// returned twice. Resetting the remembered robot and zone state lets both sounds start again if
// the part is embedded anew.
void HealingStationAnimationControllerPart::ClearStation() {
    for (const std::uint32_t id : _assignedOrder) {
        if (const Ref<BezierLineRendererEffect>& beam = _assignedEffects.at(id)) {
            Pool().ReturnToPool(*beam);
        }
    }
    for (const Ref<BezierLineRendererEffect>& beam : _waitingForReturn) {
        if (beam) {
            Pool().ReturnToPool(*beam);
        }
    }
    _assignedEffects.clear();
    _assignedOrder.clear();
    _waitingForReturn.clear();
    _actualTargets.clear();
    _removeFromWaitingList.clear();
    _deleteTargets.clear();
    _localCharacterId = {};
    _lastStatePlayerInsideZone = false;
    if (_healingSoundController) {
        _healingSoundController->StopSound();
    }
    if (_inRadiusSoundController) {
        _inRadiusSoundController->StopSound();
    }
}

// Stations may outlive the match; their `Handle` checks for a cleared pool and leaves the beams
// alone. A station embedded later creates the pool again.
void ClientHealingStationClearVfxSystem::MatchComplete(const EndGameResult&) {
    _world.Get<HealingStationVfxPool>().ClearPool();
}

} // namespace Qel::Lumo::Client
