/*
 * Switches a robot's energy shield between its looks together with its collider, and answers hits
 * on it. InitializeView puts the shield into the off state, after which SetActive keeps curve,
 * collider and flag in step. EmbedToEntity registers this object on the entity, so that hits reach
 * Visualize until DetachFromEntity takes it off. Why a shield goes off is not passed in; it is
 * read from the entity and its server twin at that moment.
 */
#include "client/battle/combat_views/abilities/ability_energy_shield_controller.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/health_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {
namespace {

Team GetTeam(const Contexts& contexts, RukActorId actorId) {
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    return actor != nullptr && actor->hasTeam() ? actor->team().value : Team::None;
}

} // namespace

void AbilityEnergyShieldController::Describe(Fields& fields) {
    fields("emitCount", _emitCount);
    fields.Required("hitParticle", _hitParticle);
    fields.Required("shieldViewController", _shieldViewController);
    fields.Required("shieldCollision", _shieldCollision);
    fields("absorbsProjectile", _absorbsProjectile);
}

void AbilityEnergyShieldController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator,
                                                   Contexts& contexts, ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    // Matches the initial _isActive of false, so the collider blocks nothing until
    // SetActive(true).
    _shieldCollision->SetEnabled(false);
    if (entity.hasOwnerId()) {
        // The first argument is true when the two teams differ. GetTeam gives Team::None for an
        // unknown actor, so two unknown ones compare as equal.
        _shieldViewController->Init(GetTeam(contexts, entity.ownerId().Value) !=
                                        GetTeam(contexts, contexts.client().localPlayer().Id),
                                    &contexts);
        // A new shield is off, not going off.
        _shieldViewController->SetActiveCurveInputValue(1);
        _shieldViewController->Execute(0);
    }
}

void AbilityEnergyShieldController::SetActive(bool state) {
    // IsBroken is asked only when switching off, to tell a destroyed shield from one that merely
    // ends.
    _shieldViewController->ChangeCurveMode(state        ? CurveToUse::Enable
                                           : IsBroken() ? CurveToUse::Destruct
                                                        : CurveToUse::Disable);
    _shieldCollision->SetEnabled(state);
    _isActive = state;
}

bool AbilityEnergyShieldController::IsBroken() const {
    const ServerEntity* mirror = FindTwin(Entity(), EcsContexts());
    // A missing twin counts as broken. That test must stay first, because the health is read
    // through the same pointer.
    return mirror == nullptr || mirror->health().value == 0 || Entity().hasDestroy() || Entity().hasDead();
}

void AbilityEnergyShieldController::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddHitVisualizer({*this});
}

void AbilityEnergyShieldController::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveHitVisualizer();
}

HitVisualizerKind AbilityEnergyShieldController::Visualize(const HitViewData& hit) {
    // One particle system serves every hit, so it has to be moved before it emits.
    _hitParticle->Object().SetPosition(hit.Position);
    _hitParticle->Emit(_emitCount);
    return _absorbsProjectile ? HitVisualizerKind::AbsorbsProjectile : HitVisualizerKind::None;
}

} // namespace Qel::Lumo::Client
