/*
 * Connects the scene objects of dropped items with their entities. A turret's view ticks a
 * behaviour tree, turns its tower towards the tree's target and writes the rotation to the client
 * entity; the same view can also be set from the entity instead. Wall shields register themselves
 * to show hits and choose a closing animation when detached. Obstacle parts put colliders on an
 * ally or enemy layer by comparing the owner's team with the local player's. Several decisions
 * read the server entity that is paired with the client one.
 */
#include "client/battle/combat_views/abilities/drop_item_views.h"

#include "base/fields.h"
#include "client/battle/movement_views/marker_parts.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/projectiles/hit_description.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Ecs.Views.TurretViewController");

/// Into (-180, 180].
float WrapDelta(float delta) {
    delta = std::fmod(delta, 360.0F);
    if (delta < 0) {
        delta += 360;
    }
    return delta > 180 ? delta - 360 : delta;
}

// Empty both for an unknown actor and for one without a team; IsAllyTeam treats the two alike.
Maybe<Team> TeamOfActor(const Contexts& contexts, RukActorId actorId) {
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    return actor != nullptr && actor->hasTeam() ? Some(actor->team().value) : std::nullopt;
}

void EnsureMoveBehaviours(ClientEntity& entity) {
    // Adds the collection only if it is missing, so behaviours already on the entity survive.
    if (!entity.hasPhysicsMoveBehaviourCollection()) {
        entity.AddPhysicsMoveBehaviourCollection({});
    }
}

} // namespace

void DisableHitBox(SceneObject& view) {
    // Includes inactive objects, so a hit box that is activated later is still disabled. Colliders
    // on other layers are left alone and keep blocking.
    for (Collider* collider : view.FindAllInChildren<Collider>(Inactive::Include)) {
        if (collider->Object().Layer() == GameLayers::HitBox) {
            collider->SetEnabled(false);
        }
    }
    if (auto* aimBox = view.FindInChildren<AimBoundingBoxViewControllerPart>(Inactive::Include)) {
        aimBox->SetEnabled(false);
    }
    if (auto* member = view.FindInChildren<VisibilityMemberViewControllerPart>(Inactive::Include)) {
        member->SetEnabled(false);
    }
}

void TurretViewController::Describe(Fields& fields) {
    fields.Required("behaviorTree", _behaviorTree);
    fields.Required("tower", _tower);
    fields("towerRotationSpeed", _towerRotationSpeed);
}

void TurretViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                          ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    EnsureMoveBehaviours(entity);
    // An entity without health has nothing to damage, so it should not be hit or aimed at.
    if (!entity.hasHealth()) {
        DisableHitBox(Object());
    }
    // A point straight ahead, so that until the tree finds a target the tower turns to the body's
    // front and not towards the world origin.
    _targetPosition = Object().Position() + Object().Forward();
    // TurnTower reads its target from this variable. Without it the view is switched off and the
    // AI setup is skipped.
    if (!_behaviorTree->Variables().Contains(std::string(TargetVar))) {
        Log.Error("Cannot find Target in BehaviorTree of {0}", Object().Name());
        SetActive(false);
        return;
    }
    InitializeAi({&contexts, Handle<ClientEntity>(entity), nullptr, {}, {}});
}

void TurretViewController::InitializeAi(AiSetup setup) {
    _setup = std::move(setup);
    // The tree then advances only through the Tick in UpdateAi, which keeps it in step with the
    // tower.
    _behaviorTree->SetManual(true);
    _behaviorTree->SetRestartWhenComplete(false);
}

bool TurretViewController::IsAiEnabled() const {
    return _behaviorTree->IsEnabled();
}

void TurretViewController::EnableAi() {
    // Repeated calls leave a running tree alone; only a change from disabled to enabled starts it
    // from the beginning.
    if (!_behaviorTree->IsEnabled()) {
        _behaviorTree->SetEnabled(true);
        _behaviorTree->Restart();
    }
}

void TurretViewController::DisableAi() {
    _behaviorTree->SetEnabled(false);
}

// The order matters: the tick may choose a new target, the tower turns to it, and the entity then
// receives the rotation of this same update. With no entity the tower still turns.
void TurretViewController::UpdateAi(float time) {
    _behaviorTree->Tick();
    TurnTower(time);
    if (ClientEntity* entity = FindEntity()) {
        entity->ReplaceTowerRotation({_tower->Rotation()});
    }
}

void TurretViewController::TurnTower(float deltaTime) {
    // An empty or dead handle leaves _targetPosition unchanged, so the tower keeps facing the
    // place where the target was last seen.
    if (const auto* target = _behaviorTree->Variables().Find<Handle<SceneObject>>(std::string(TargetVar));
        target != nullptr && *target) {
        _targetPosition = (*target)->Position();
    }
    const float current = YawOf(_tower->Forward());
    const float wanted = YawOf(_targetPosition - Object().Position());
    const float limit = _towerRotationSpeed * deltaTime;
    // Wrapping picks the shorter way round, and the clamp limits the speed. From yaw 350 to 10 the
    // difference of -340 wraps to 20; at 90 degrees per second and 0.1 seconds the tower turns 9.
    // The limit must not be negative, because clamp needs ordered bounds.
    const float step = std::clamp(WrapDelta(wanted - current), -limit, limit);
    _tower->SetRotation(Quaternion::Euler(0, current + step, 0));
}

// Components that are absent leave that part of the view as it is. The body rotation, which the
// opposite method writes, is not read here.
void TurretViewController::UpdateViewWithDataFromEntity(bool) {
    const ClientEntity& entity = Entity();
    if (entity.hasTowerRotation()) {
        _tower->SetRotation(entity.towerRotation().value);
    }
    if (entity.hasPosition()) {
        Object().SetPosition(entity.position().value);
    }
}

void TurretViewController::UpdateEntityWithDataFromView() {
    ClientEntity& entity = Entity();
    entity.ReplacePosition({Object().Position()});
    entity.ReplaceBodyRotation({Object().Rotation()});
    entity.ReplaceTowerRotation({_tower->Rotation()});
}

// A turret does not walk: the requested move is ignored and the caller gets the current position
// back.
Vector3 TurretViewController::MoveTo(Vector3) {
    return Object().Position();
}

void AiTurretTargetTransform::Describe(Fields& fields) {
    fields.Required("inTarget", _inTarget);
    fields.Required("outTransform", _outTransform);
}

TaskStatus AiTurretTargetTransform::OnEcsActionUpdate() {
    const ClientEntity* target = client().FindEntity(_inTarget.Value());
    const IViewController* view = target != nullptr ? ViewControllerCompanion::FindView(*target) : nullptr;
    // Writes an empty handle when the target has no view, so a failed lookup does not leave the
    // previous target in the tree.
    _outTransform.SetValue(view != nullptr ? Handle<SceneObject>(view->Transform()) : Handle<SceneObject>());
    return SuccessIf(view != nullptr);
}

void DropItemViewController::DestroyView() {
    ViewControllerBase::DestroyView();
    Object().Destroy();
}

void DropItemViewController::OnMounted(IHierarchyNode& mountNode) {
    // Takes over the mount's position only; the item keeps its own rotation.
    Object().SetPosition(mountNode.Transform().Position());
}

void DropItemWallShieldViewController::Describe(Fields& fields) {
    fields("emitCount", _emitCount);
    fields("hitParticle", _hitParticle);
    fields("shieldViewController", _shieldViewController);
    fields("shieldCollision", _shieldCollision);
    fields("absorbsProjectile", _absorbsProjectile);
}

// These fields are optional when described but are used unchecked later, so a missing one stops
// the load here instead of failing at the first hit or on detaching.
void DropItemWallShieldViewController::OnLoaded() {
    if (!_shieldViewController) {
        throw ArgumentException("shieldViewController is null");
    }
    if (!_hitParticle) {
        throw ArgumentException("hitParticle is null");
    }
    if (!_shieldCollision) {
        throw ArgumentException("shieldCollision is null");
    }
}

void DropItemWallShieldViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator,
                                                      Contexts& contexts, ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    if (entity.hasPosition()) {
        Object().SetPosition(entity.position().value);
    }
    // Flattened so that the wall stands upright. A direction that is zero or vertical gives no
    // heading, and the rotation then stays as it was.
    if (entity.hasDirection() && LengthSquared(entity.direction().value.WithY(0)) > 1e-10F) {
        Object().SetRotation(Quaternion::LookRotation(entity.direction().value.WithY(0)));
    }
    _shieldViewController->Init(false, &contexts);
}

void DropItemWallShieldViewController::EmbedToEntity(Contexts&, ClientEntity& entity) {
    // Makes hits on this entity reach Visualize; DetachFromEntity takes the component off again.
    entity.ReplaceHitVisualizer({*this});
    _shieldViewController->ChangeCurveMode(CurveToUse::Enable);
}

void DropItemWallShieldViewController::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<HitVisualizerComponent>(entity);
    // Switched off before the closing animation, so a wall that is fading out no longer blocks
    // anything.
    _shieldCollision->SetEnabled(false);
    const ServerEntity* mirror = FindTwin(entity, EcsContexts());
    // A missing server twin counts as broken, as does zero health on either side. Otherwise, for
    // example when a wall goes with health left, the ordinary closing curve plays.
    const bool broken = mirror == nullptr || (mirror->hasHealth() && mirror->health().value == 0) ||
                        (entity.hasHealth() && entity.health().value == 0);
    _shieldViewController->ChangeCurveMode(broken ? CurveToUse::Destruct : CurveToUse::Disable);
    _shieldViewController->FinishAnimationAndDestroy();
}

// One particle system serves all hits: it is moved to the hit and emits there. The result depends
// only on the configured flag, not on the hit.
HitVisualizerKind DropItemWallShieldViewController::Visualize(const HitViewData& hit) {
    _hitParticle->Object().SetPosition(hit.Position);
    _hitParticle->Emit(_emitCount);
    return _absorbsProjectile ? HitVisualizerKind::AbsorbsProjectile : HitVisualizerKind::None;
}

void TeamObstacleControllerPart::Describe(Fields& fields) {
    fields("applyParamsOnStart", _applyParamsOnStart);
    fields("allowShootThroughAllyObstacle", _allowShootThroughAllyObstacle);
    fields("colliders", _colliders);
}

void TeamObstacleControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    if (_applyParamsOnStart) {
        Apply(contexts, entity, _allowShootThroughAllyObstacle);
    }
}

// Sets the layer again on each call, but adds the shoot-through part at most once per object. A
// later call with false does not remove it.
void TeamObstacleControllerPart::Apply(const Contexts& contexts, const ClientEntity& entity, bool isAllowShoot) const {
    const bool ally = IsAllyTeam(contexts, entity);
    for (const Ref<Collider>& collider : _colliders) {
        SceneObject& object = collider->Object();
        object.SetLayer(ally ? GameLayers::AllyObstacle : GameLayers::EnemyObstacle);
        if (isAllowShoot && object.Find<TeamObstacleAllowShoot>() == nullptr) {
            object.Add<TeamObstacleAllowShoot>();
        }
    }
}

bool TeamObstacleControllerPart::IsAllyTeam(const Contexts& contexts, const ClientEntity& entity) {
    if (!entity.hasOwnerId()) {
        return false;
    }
    const Maybe<Team> owner = TeamOfActor(contexts, entity.ownerId().Value);
    const Maybe<Team> local = TeamOfActor(contexts, contexts.client().localPlayer().Id);
    // Both teams must be known. Two unknown teams do not count as equal, so such an obstacle is
    // treated as an enemy's.
    return owner && local && *owner == *local;
}

// Takes both choices from the server twin's ability instead of the serialized flags. If there is
// no twin, or the ability asks for no ally obstacle, the colliders keep their layers.
void TeamObstacleWallShieldAbilityControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    const ServerEntity* mirror = FindTwin(entity, contexts);
    if (mirror != nullptr && mirror->hasWallShieldAbility() && mirror->wallShieldAbility().isAllyObstacle) {
        Apply(contexts, entity, mirror->wallShieldAbility().canShootThroughAllyObstacle);
    }
}

} // namespace Qel::Lumo::Client
