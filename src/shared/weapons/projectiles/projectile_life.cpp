/*
 * Limits a projectile's life by distance or by time, and moves the speed of some projectiles from
 * a start to an end value. The distance limit's Start adds the component that its Progress reads,
 * so Start comes first; the time limit's Progress reads the projectile's age instead. The speed
 * system takes that same age and writes velocity and direction through ProjectileModel.
 */
#include "shared/weapons/projectiles/projectile_life.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/scalar.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/time_components.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/projectile_model.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.Projectiles.ProjectileDynamicSpeedSystem");

// With nothing used, a limit of 0 gives 1 without a division. 30 of 120 gives 0.25, and 150 of 120
// gives 1.
float UsedShare(float used, float limit) {
    return used < limit ? used / limit : 1;
}

} // namespace

void ProjectileLifeByDistance::Start(ClientEntity& projectile) const {
    projectile.AddDistanceLifecycle({0, Distance});
}

float ProjectileLifeByDistance::Progress(const ClientEntity& projectile) const {
    return UsedShare(projectile.distanceLifecycle().TrackedValue, projectile.distanceLifecycle().MaxValue);
}

void ProjectileLifeByTime::Start(ClientEntity& projectile) const {
    DestroyCompanion::DestroyAfter(projectile, Ttl);
}

float ProjectileLifeByTime::Progress(const ClientEntity& projectile) const {
    return UsedShare(projectile.lifeTime().value, Ttl);
}

ProjectileDynamicSpeedSystem::ProjectileDynamicSpeedSystem(Contexts& contexts)
    : _client(contexts.client()), _projectiles(_client.GetGroup(ClientMatcher::ProjectileDynamicSpeed)) {}

void ProjectileDynamicSpeedSystem::Execute() {
    for (ClientEntity& entity : _projectiles) {
        const ProjectileDynamicSpeedComponent& change = entity.projectileDynamicSpeed();
        const float progress = UsedShare(AgeOf(entity), change.speedChangeTime);
        // With speeds from 10 to 200 over 2 seconds, an age of 1 gives a progress of 0.5; if the
        // curve maps that to 0.5, the speed is 105.
        const float speed = Lerp(change.startSpeed, change.endSpeed, change.speedFunc(progress));

        // A projectile at rest has its heading only in its direction, and must not lose it.
        const ProjectileModel projectile(entity);
        const Vector3 heading =
            Normalized(projectile.Speed() > VectorTolerance ? projectile.Velocity() : projectile.Direction());
        projectile.SetVelocity(heading * speed);
        // SetVelocity has just derived the direction from a velocity near zero, so the heading is
        // put back.
        if (projectile.Speed() <= VectorTolerance) {
            entity.direction().value = heading;
        }
        // The end speed is already written, so it stays once the component is gone.
        if (progress >= 1) {
            entity.RemoveProjectileDynamicSpeed();
        }
    }
}

float ProjectileDynamicSpeedSystem::AgeOf(ClientEntity& projectile) const {
    if (!projectile.hasLifeTime()) {
        const ClientEntity* weapon = _client.FindEntity(projectile.parent().Value);
        Log.Warn("Projectile lifetime not found (weapon_meta_id={0})",
                 weapon != nullptr ? ToText(weapon->weapon().id) : "");
        // An age of 0 begins the speed change now and keeps the warning from repeating while the
        // component stays.
        projectile.AddLifeTime({0});
    }
    return projectile.lifeTime().value;
}

} // namespace Qel::Lumo::Shared
