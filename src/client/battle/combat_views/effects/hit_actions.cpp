/*
 * Connects hits and deaths with what weapons and views have configured for them. HitActionSystem
 * walks the entities that carry a hit and calls the action of the projectile behind each, which
 * may in turn pass the hit on to several actions. The two view parts write their settings into
 * components of the entity when embedded and remove them when detached.
 */
#include "client/battle/combat_views/effects/hit_actions.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Features.Explosions.DeathExplosionViewControllerPart");

Vector3 OffsetOf(const Ref<SceneObject>& point, const SceneObject& root) {
    // The offset is the plain difference of two world positions, not turned into the root's space;
    // without a point it is zero.
    return point ? point->Position() - root.Position() : Vector3::Zero;
}

} // namespace

void ProjectileMultiplyHitActions::Describe(Fields& fields) {
    fields("hitActions", _hitActions);
}

void ProjectileMultiplyHitActions::Hit(Contexts& contexts, const HitComponent& hit) {
    for (const Ref<BaseProjectileHitActions>& action : _hitActions) {
        action->Hit(contexts, hit);
    }
}

HitActionSystem::HitActionSystem(Contexts& contexts)
    : _contexts(contexts), _hits(contexts.client().GetGroup(ClientMatcher::Hit)) {}

void HitActionSystem::Execute() {
    for (const ClientEntity& entity : _hits) {
        // The action belongs to the weapon, which a projectile may outlive.
        if (const auto& projectile = entity.hit().trigger;
            projectile && projectile->hasHitAction() && projectile->hitAction().hitAction) {
            projectile->hitAction().hitAction->Hit(_contexts, entity.hit());
        }
    }
}

void DeathExplosionViewControllerPart::Describe(Fields& fields) {
    fields.Required("explosionTemplate", _explosionTemplate);
    fields("timer", _timer);
    fields("offsetTransform", _offsetTransform);
}

void DeathExplosionViewControllerPart::OnLoaded() {
    if (_timer <= 0) {
        _timer = DefaultTimer;
    }
}

void DeathExplosionViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    try {
        const std::string& path = _explosionTemplate.path;
        // Drops the path up to its first slash, so "Explosions/Big" becomes "Big". Without a
        // slash, find returns npos, adding 1 wraps it to 0, and the whole path is kept.
        entity.ReplaceDeathExplosion({path.substr(path.find('/') + 1), _timer, OffsetOf(_offsetTransform, Object())});
        // Set only after the component is in place, so that a failed embedding leaves nothing for
        // DetachFromEntity to remove.
        _embedded = true;
    } catch (const std::exception& error) {
        Log.Error("Error on embed DeathExplosionViewControllerPart: {0}", error.what());
    }
}

void DeathExplosionViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    if (std::exchange(_embedded, false)) {
        EntityUtils::SafeRemoveComponent<DeathExplosionComponent>(entity);
    }
}

void AoeHitBoundsViewControllerPart::Describe(Fields& fields) {
    fields("hitCenter", _hitCenter);
    fields("hitSegments", _hitSegments);
    fields("hitRadiusX", _hitRadiusX);
    fields("hitRadiusZ", _hitRadiusZ);
}

void AoeHitBoundsViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    // The centre's offset is taken once, at embedding; later moves of the point do not reach the
    // component.
    entity.ReplaceAoeHitBounds({OffsetOf(_hitCenter, Object()), _hitSegments, _hitRadiusX, _hitRadiusZ});
}

void AoeHitBoundsViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<AoeHitBoundsComponent>(entity);
}

} // namespace Qel::Lumo::Client
