#pragma once

#include <span>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// Limits where a spawn point can shoot to.
class IProjectileSpawnPointRestrictions {
public:
    virtual ~IProjectileSpawnPointRestrictions() = default;

    virtual bool IsCanSpawnProjectileToPoint(Vector3 targetPoint) const = 0;
};

/// Allows the targets that lie less than these many degrees from its object's forward axis.
class ProjectileSpawnPointViewRestrictions final : public SceneComponent, public IProjectileSpawnPointRestrictions {
public:
    void Describe(Fields& fields) override;
    bool IsCanSpawnProjectileToPoint(Vector3 targetPoint) const override;

private:
    float _horizontalAngle = 120;
    float _verticalAngle = 120;
};

/// Where a projectile starts, and which way.
struct ProjectileSpawnPoint {
    Vector3 Position() const;
    Vector3 Direction() const;

    Ref<SceneObject> Transform;
    Ref<IProjectileSpawnPointRestrictions> Restrictions;
};

/// The spawn points of one view.
struct ProjectileSpawnPoints {
    /// Sorts the objects that exist by whether they, or their children, have restrictions.
    static ProjectileSpawnPoints Of(std::span<const Ref<SceneObject>> transforms);

    std::vector<ProjectileSpawnPoint> NotRestricted;
    std::vector<ProjectileSpawnPoint> Restricted;
};

/// A view that projectiles leave from: a weapon's, or that of a projectile that shoots.
class IProjectileSpawner {
public:
    virtual ~IProjectileSpawner() = default;

    virtual const Shared::ProjectileSpawnPoints& ProjectileSpawnPoints() const = 0;
    /// Where the next muzzle flash goes, or null.
    virtual SceneObject* MuzzleSpawnPoint() = 0;
};

} // namespace Qel::Lumo::Shared
