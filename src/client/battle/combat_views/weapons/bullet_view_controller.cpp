/*
 * Places and turns a projectile's view, shows or hides its body, and spins it. The spin is handed
 * over through a component on the entity: embedding adds it, the system at the end turns the
 * container each frame, and detaching removes it. When the destroy delay begins, the body is
 * hidden and the spin ends; initialization shows the body again for the next use.
 */
#include "client/battle/combat_views/weapons/bullet_view_controller.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/particle_system.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/projectile_components.h"

namespace Qel::Lumo::Client {

void BulletViewController::Describe(Fields& fields) {
    fields("destroyDelay", _destroyDelay);
    fields("bulletContainer", _bulletContainer);
    fields("bullet", _bullet);
    fields("effect", _effect);
    fields("rotationSpeed", _rotationSpeed);
    _points.Describe(fields);
}

void BulletViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                          ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    Object().SetPosition(entity.position().value);
    // The target is one velocity step ahead: from (1, 0, 0) with velocity (0, 0, 20) the view
    // faces (1, 0, 20).
    Object().LookAt(entity.position().value + PhysicsUtils::VelocityOf(entity));
    ShowBody(true);
    _points.Initialize();
}

void BulletViewController::EmbedToEntity(Contexts&, ClientEntity& entity) {
    if (_bulletContainer && !FloatUtils::AlmostZero(_rotationSpeed, Constants::EpsilonT2)) {
        entity.ReplaceProjectileRotation({_bulletContainer, _rotationSpeed});
    }
}

// BeginDestroyDelay calls this too, so the component may already be gone when the view is detached
// later.
void BulletViewController::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<ProjectileRotationComponent>(entity);
}

void BulletViewController::SetPosition(Vector3 newPosition, bool changeOrientation) {
    // The turn comes before the move; afterwards the target would be the object's own position and
    // give no direction.
    if (changeOrientation) {
        Object().LookAt(newPosition);
    }
    Object().SetPosition(newPosition);
}

void BulletViewController::BeginDestroyDelay() {
    ShowBody(false);
    DetachFromEntity(Entity());
}

void BulletViewController::ShowBody(bool isShown) const {
    // The container stands in when no separate bullet is set. For the effect just the emission is
    // switched, which leaves particles already emitted alone.
    if (const Ref<SceneObject>& body = _bullet ? _bullet : _bulletContainer) {
        body->SetActive(isShown);
    }
    if (_effect) {
        _effect->SetEmissionEnabled(isShown);
    }
}

ProjectileClientUpdateRotationSystem::ProjectileClientUpdateRotationSystem(Contexts& contexts, const ITimeService& time)
    : _spinning(contexts.client().GetGroup(ClientMatcher::ProjectileRotation)), _time(time) {}

void ProjectileClientUpdateRotationSystem::Execute() {
    for (const ClientEntity& projectile : _spinning) {
        const auto& [transform, speed] = projectile.projectileRotation();
        // The step is scaled by the frame time: a speed of 90 over 0.5 seconds adds 45. The x and
        // y angles are reset to 0.
        transform->SetLocalEulerAngles(
            {0, 0, transform->LocalEulerAngles().z + speed * _time.TimeSinceLastFrameSeconds()});
    }
}

} // namespace Qel::Lumo::Client
