/*
 * Splits spawn points by whether a restriction applies to them, and tests targets against angle
 * limits. Each point keeps the restriction found for it, so a caller can ask it about a target.
 * Position and direction are read from the scene object at each call and so follow its movement.
 */
#include "shared/views/projectile_spawn_points.h"

#include "base/fields.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

void ProjectileSpawnPointViewRestrictions::Describe(Fields& fields) {
    fields("horizontalAngle", _horizontalAngle);
    fields("verticalAngle", _verticalAngle);
}

bool ProjectileSpawnPointViewRestrictions::IsCanSpawnProjectileToPoint(Vector3 targetPoint) const {
    // In local space z points ahead: a target at (1, 0, 1) is 45 degrees off horizontally and 0
    // vertically, while (0, 0, -1) gives 180 for both and fails the default 120.
    const Vector3 local = Object().InverseTransformPoint(targetPoint);
    return std::abs(std::atan2(local.x, local.z)) * DegreesPerRadian < _horizontalAngle &&
           std::abs(std::atan2(local.y, local.z)) * DegreesPerRadian < _verticalAngle;
}

Vector3 ProjectileSpawnPoint::Position() const {
    return Transform->Position();
}

Vector3 ProjectileSpawnPoint::Direction() const {
    return Transform->Forward();
}

ProjectileSpawnPoints ProjectileSpawnPoints::Of(std::span<const Ref<SceneObject>> transforms) {
    ProjectileSpawnPoints points;
    for (const Ref<SceneObject>& transform : transforms) {
        if (transform) {
            auto* restrictions = transform->FindInChildren<IProjectileSpawnPointRestrictions>();
            (restrictions != nullptr ? points.Restricted : points.NotRestricted).push_back({transform, restrictions});
        }
    }
    return points;
}

} // namespace Qel::Lumo::Shared
