/*
 * Connects the boss's scene objects with the entities that the battle systems work on. The
 * description turns its fields into the ids and hashes that the death sequence asks for, and the
 * view controllers move positions, aim and alertness between entity and scene. The arena's parts
 * register by creating a client entity with a handle to themselves, and destroy it when detached.
 * Systems thus reach these components through entities, and each embedding needs its matching
 * detach.
 */
#include "client/battle/combat_views/bosses/turret_boss_views.h"

#include "base/fields.h"
#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_graph.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/physics/transform_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

const Symbol AnimationProcess = Symbol::ValueOf("Process.BigTurretBossAnimationController");

// The entity may have been destroyed elsewhere, so only a live one is destroyed. The reference is
// cleared either way, and a second call does nothing.
void DestroyEntity(Ref<ClientEntity>& entity) {
    if (ClientEntity* alive = entity.Get()) {
        alive->Destroy();
    }
    entity = nullptr;
}

/// The file's name, without its folders.
std::string NameOf(const AssetPath& asset) {
    // For example, "effects/boss/Blast" gives "Blast", and a path without a slash is returned
    // whole.
    const std::size_t slash = asset.path.find_last_of('/');
    return slash == std::string::npos ? asset.path : asset.path.substr(slash + 1);
}

} // namespace

// Only the model and the brain are required. The other fields start from the class's defaults,
// such as 100000 hit points and 4 health segments.
void BigTurretBossDescription::Describe(Fields& fields) {
    fields.Required("model", model);
    fields.Required("aiBehaviour", aiBehaviour);
    fields("weapons", weapons);
    fields("hitPoints", hitPoints);
    fields("hitPointsRegenerateTickTime", hitPointsRegenerateTickTime);
    fields("hitPointsRegeneratePerTick", hitPointsRegeneratePerTick);
    fields("healthSegmentCount", healthSegmentCount);
    fields("bossDeathAnimationName", bossDeathAnimationName);
    fields("explosionTime", explosionTime);
    fields("explosionDestroyTimer", explosionDestroyTimer);
    fields("explosionTemplate", explosionTemplate);
    fields("explosionDamage", explosionDamage);
    fields("explosionRadius", explosionRadius);
    fields("deathExplosionArea", deathExplosionArea);
    fields("deathAnimationShowState", deathAnimationShowState);
    fields("deathAnimationHideState", deathAnimationHideState);
    fields("healthHudShowDistance", healthHudShowDistance);
    fields("scoreForBossDamage", scoreForBossDamage);
    fields("scoreForBossKill", scoreForBossKill);
    fields("bossName", bossName);
}

// Rebuilds the name on each call in a mutable member, so that a reference can be returned. An
// explosionTemplate of "Effects/BossBlast" gives "bossblast".
const std::string& BigTurretBossDescription::ExplosionAssetName() const {
    _explosionAssetName = Text::ToLower(NameOf(explosionTemplate));
    return _explosionAssetName;
}

// Gives the area's name in lower case, as the id by which SetBlastArea searches for the animatable
// object. A description without an area gives an empty id.
const std::string& BigTurretBossDescription::DeathExplosionArea() const {
    _deathExplosionArea = deathExplosionArea ? Text::ToLower(deathExplosionArea->Name()) : std::string();
    return _deathExplosionArea;
}

// States are named by text in the scene but passed on as hashes, here and in the next two methods.
int BigTurretBossDescription::DeathAnimationShowState() const {
    return AnimatorHash(deathAnimationShowState);
}

int BigTurretBossDescription::DeathAnimationHideState() const {
    return AnimatorHash(deathAnimationHideState);
}

int BigTurretBossDescription::DeathAnimation() const {
    return AnimatorHash(bossDeathAnimationName);
}

void BigTurretBossViewController::UpdateEntityWithDataFromView() {
    Entity().ReplacePosition({Object().Position()});
}

// The opposite direction to the method above. An entity without a position leaves the object where
// it stands, and the flag makes no difference here.
void BigTurretBossViewController::UpdateViewWithDataFromEntity(bool) {
    if (const ClientEntity& entity = Entity(); entity.hasPosition()) {
        Object().SetPosition(entity.position().value);
    }
}

// Turns the tower towards the aim point. The client entity's own aim comes first, then the server
// twin's; with neither, the tower keeps its last rotation.
void BigTurretBossViewController::OnLateUpdate() {
    const ClientEntity* found = FindEntity();
    if (found == nullptr) {
        return;
    }
    const ClientEntity& entity = *found;
    // Its brain aims on one client; the others see the aim that it uploads.
    const ServerEntity* twin = FindTwin(entity, EcsContexts());
    const AimPointComponent* aim = entity.hasAimPoint()                     ? &entity.aimPoint()
                                   : twin != nullptr && twin->hasAimPoint() ? &twin->aimPoint()
                                                                            : nullptr;
    if (SceneObject* head = tower.Get(); head != nullptr && aim != nullptr) {
        // The height is dropped so that the tower turns only about the vertical axis. An aim point
        // offset by (3, 5, 4) becomes (3, 0, 4), which has length 5.
        const Vector3 toAim = (aim->value - head->Position()).WithY(0);
        // An aim point almost straight above or below leaves no horizontal direction to look
        // along, so the rotation is kept.
        if (Length(toAim) > 0.01F) {
            head->SetRotation(Quaternion::LookRotation(toAim));
        }
    }
}

// Places the object directly, without a sweep for obstacles, and returns the position read back
// from it.
Vector3 BigTurretBossViewController::MoveTo(Vector3 newPosition) {
    Object().SetPosition(newPosition);
    return Object().Position();
}

// The references and the last state are set before the process exists, because Handle reads them.
// Without an identity there is no server entity, and Handle then never sees the death.
void BigTurretBossAnimationController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _clientEntity = entity;
    _serverEntity = entity.hasEntityIdentity() ? contexts.server().FindEntity(entity.entityIdentity().value) : nullptr;
    _lastState = BigTurretBossState::Sleep;
    _processEntity = ProcessUtils::CreateProcess(contexts.client(), AnimationProcess, AnyRef<IProcessHandler>(*this));
}

void BigTurretBossAnimationController::DetachFromEntity(ClientEntity&) {
    // The process ends first, so that it does not go on polling a view that has lost its entities.
    EndProcess();
    _clientEntity = nullptr;
    _serverEntity = nullptr;
}

void BigTurretBossAnimationController::EndProcess() {
    DestroyEntity(_processEntity);
}

// Polls rather than reacts. Zero health on the server sets the dead parameter and ends the process
// for good; until then only a change of state reaches the animator.
ProcessState BigTurretBossAnimationController::Handle(Contexts&, Shared::Entity&, float) {
    const ServerEntity* server = _serverEntity.Get();
    if (server != nullptr && server->hasHealth() && server->health().value == 0) {
        animator->SetBool(DeadParameter, true);
        // Terminate ends the process, so the reference is dropped here and a later EndProcess has
        // nothing to destroy.
        _processEntity = nullptr;
        return ProcessState::Terminate;
    }
    const ClientEntity* client = _clientEntity.Get();
    // A missing client entity or state counts as Sleep, and of all states only Active raises the
    // alert parameter.
    const BigTurretBossState state = client != nullptr && client->hasBigTurretBossState()
                                         ? client->bigTurretBossState().value
                                         : BigTurretBossState::Sleep;
    if (state != _lastState) {
        animator->SetBool(AgroParameter, state == BigTurretBossState::Active);
        _lastState = state;
    }
    return ProcessState::Continue;
}

void TargetedByBossViewController::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.ReplaceTargetedByBossView({Handle<ITargetedByBossView>(*this)});
}

// Takes the view off the entity, so the targeting system no longer finds it, and then hides the
// effect so that no mark stays lit.
void TargetedByBossViewController::DetachFromEntity(ClientEntity& entity) {
    if (entity.hasTargetedByBossView()) {
        entity.RemoveTargetedByBossView();
    }
    SetEnabled(false);
}

void TargetedByBossViewController::SetEnabled(bool enabled) {
    vfx->SetActive(enabled);
}

void WarningZoneSceneComponent::Embed(Contexts& contexts) {
    ClientEntity& entity = contexts.client().CreateEntity();
    entity.AddWarningZone({Handle<IWarningZone>(*this)});
    _entity = entity;
}

void WarningZoneSceneComponent::Detach() {
    DestroyEntity(_entity);
}

// An inactive object or a disabled component makes the zone empty without removing its entity. The
// collider is looked up on the first query and then kept; without one, no position is inside. The
// test uses the collider's bounds, not its exact shape.
bool WarningZoneSceneComponent::IsInside(Vector3 position) const {
    if (!Object().IsActiveInHierarchy() || !IsEnabled()) {
        return false;
    }
    if (!_collider) {
        _collider = Object().Find<Collider>();
    }
    return _collider && _collider->WorldBounds().Contains(position);
}

void AutoHideOnBossDeath::OnCreated() {
    _animator = Object().Find<Animator>();
}

void AutoHideOnBossDeath::Embed(Contexts& contexts) {
    ClientEntity& entity = contexts.client().CreateEntity();
    entity.AddBossDeathCleanUp({Handle<IBossDeathCleanUp>(*this)});
    _entity = entity;
}

void AutoHideOnBossDeath::Detach() {
    DestroyEntity(_entity);
}

// Called through the entity made in Embed when the death sequence starts, before the explosion. An
// object without an animator is left as it is.
void AutoHideOnBossDeath::CleanUp() {
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(hideEventName);
    }
}

} // namespace Qel::Lumo::Client
