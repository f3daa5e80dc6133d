#pragma once

#include <cstdint>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/any_ref.h"
#include "shared/views/projectile_spawn_points.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {

/// How many metres ahead a projectile without a target is aimed.
inline constexpr float SpawnPointAimDirectionDistance = 1000;

/// Where one projectile starts and what it is aimed at.
struct ProjectileSpawnInfo {
    ProjectileSpawnPoint spawnPoint;
    Vector3 aimPoint;
    Maybe<AimTargetComponent> aimTarget;
};

/// Chooses that for each projectile of a shooter. Equal spawn points take turns by the projectile's number.
class IProjectileSpawnResolver {
public:
    virtual ~IProjectileSpawnResolver() = default;

    /// Absent when no spawn point can serve.
    virtual Maybe<ProjectileSpawnInfo> TryResolveSpawnInfo(const Contexts& contexts, const ClientEntity& shootingEntity,
                                                           const ProjectileSpawnPoints& spawnPoints,
                                                           std::uint32_t projectileNumber) const = 0;
};

/// Follows the shooter's aim: its several targets in turn, else its aim point, else its target, else straight ahead.
class WeaponProjectileSpawnResolver final : public IProjectileSpawnResolver {
public:
    static AnyRef<IProjectileSpawnResolver> Instance();

    Maybe<ProjectileSpawnInfo> TryResolveSpawnInfo(const Contexts& contexts, const ClientEntity& shootingEntity,
                                                   const ProjectileSpawnPoints& spawnPoints,
                                                   std::uint32_t projectileNumber) const override;
};

/// Fires straight ahead from the unrestricted spawn points.
class ProjectileConfiguredDirectionsSpawnResolver final : public IProjectileSpawnResolver {
public:
    static AnyRef<IProjectileSpawnResolver> Instance();

    Maybe<ProjectileSpawnInfo> TryResolveSpawnInfo(const Contexts& contexts, const ClientEntity& shootingEntity,
                                                   const ProjectileSpawnPoints& spawnPoints,
                                                   std::uint32_t projectileNumber) const override;
};

} // namespace Qel::Lumo::Shared
