#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/handle.h"
#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/hit_scan_handle.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

struct HitDescription;
class IProjectileHitResolver;
class IProjectileLifeCycle;
class IProjectileSpawnResolver;
class ITrajectory;
struct ProjectileAimSettings;
struct ProjectileShootingLimitSettings;
struct ProjectileShootingTriggerSettings;

/// Marks a projectile: its id on this client, its number among its shooter's, and who fired it.
struct ProjectileComponent {
    std::uint32_t id = 0;
    std::uint32_t number = 0;
    RukActorId ownerId;
    RukEntityId characterId;
};

/// The damage of each of the projectile's hits.
struct DamageComponent {
    std::uint32_t amount = 0;
};

/// The projectile is about to be destroyed and hits nothing more.
struct DisableComponent {};

/// The projectile may not lead its target.
struct DeprecateHitPredictionComponent {};

/// The most seconds by which the projectile may lead its target.
struct MaxPredictionTimeComponent {
    float value = 0;
};

/// Gives the projectile's next position.
struct ProjectileTrajectoryComponent {
    AnyRef<ITrajectory> Trajectory;
};

/// Where the projectile will be at the end of this step, unless its cast hits something.
struct ProjectileNextPositionComponent {
    Vector3 position;
    bool orientationChanged = false;
};

/// A speed that follows a curve during the first `speedChangeTime` seconds.
struct ProjectileDynamicSpeedComponent {
    std::function<float(float)> speedFunc;
    float startSpeed = 0;
    float endSpeed = 0;
    float speedChangeTime = 0;
};

/// What ends the projectile's life.
struct ProjectileLifecycleComponent {
    AnyRef<IProjectileLifeCycle> lifeCycle;
};

/// The thickness of the projectile's casts.
struct ProjectileVolumeComponent {
    ProjectileVolumeSettings settings;
};

/// Spins a part of the projectile's view, in degrees per second.
struct ProjectileRotationComponent {
    Handle<SceneObject> transform;
    float speed = 0;
};

/// Gives the spawn points and the aim of a shooter's projectiles.
struct ProjectileSpawnResolverComponent {
    AnyRef<IProjectileSpawnResolver> resolver;
};

/// Lets a projectile fire projectiles of its own.
struct ProjectileShootingComponent {
    std::uint32_t parentProjectileId = 0;
    RukActorId parentOwnerId;
    RukEntityId parentCharacterId;
    RukEntityId parentWeaponId;
    std::shared_ptr<const ProjectileShootingTriggerSettings> trigger;
    std::shared_ptr<const ProjectileAimSettings> aimSettings;
    std::shared_ptr<const ProjectileShootingLimitSettings> shootingLimit;
};

/// The rules for what the projectile's casts meet.
struct HitDescriptionComponent {
    std::shared_ptr<const HitDescription> description;
};

/// The entities that the projectile has hit; it hits each only once.
struct HitHistoryComponent {
    OrderedSet<RukEntityId> entities;
};

/// Turns the projectile's contacts into hits.
struct HitResolverComponent {
    AnyRef<IProjectileHitResolver> Value;
};

/// The projectile explodes.
struct AoeDamageComponent {
    AoeDamageSettings Settings;
};

/// An explosion that waits for its line-of-sight casts to each victim.
struct ScheduledAoeScanComponent {
    OrderedMap<RukEntityId, std::vector<HitScanHandle>> rayCasts;
    AoeDamageInfo damageInfo;
};

} // namespace Qel::Lumo::Shared
