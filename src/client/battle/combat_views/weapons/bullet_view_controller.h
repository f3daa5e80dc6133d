/*
 * Declares a projectile's view as a scene object, and a system that turns projectiles. The view
 * can shoot in its turn: it hands out spawn points and muzzles from the SpawnerPoints it holds,
 * and gives its own object as the pivot. The system holds a group of entities and a clock, and
 * refers to no view.
 */
#pragma once

#include "client/battle/combat_views/weapons/spawner_points.h"
#include "client/battle/game/pool_view.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"

namespace Qel::Platform {
class ParticleSystem;
}

namespace Qel::Lumo::Shared {
class ITimeService;
}

namespace Qel::Lumo::Client {

/// The view of a projectile that is not drawn as particles. After a hit its body goes at once, and its trail lingers.
class BulletViewController final : public ViewControllerBase,
                                   public IProjectileViewController,
                                   public IPoolView,
                                   public IViewControllerPart,
                                   public IProjectileSpawner,
                                   public IVisibilityTrackerView,
                                   public IViewDestroyWithDelay {
public:
    void Describe(Fields& fields) override;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    // Hides the body before the view goes to the pool, so a reused view comes out hidden until
    // something shows it.
    void PrepareReturnToPool() override { ShowBody(false); }

    void SetPosition(Vector3 newPosition, bool changeOrientation) override;
    float DestroyDelay() const override { return _destroyDelay; }
    void BeginDestroyDelay() override;

    const Shared::ProjectileSpawnPoints& ProjectileSpawnPoints() const override { return _points.SpawnPoints(); }
    // Asking has a side effect: the turn passes to the next muzzle, so a second call for the same
    // shot would skip one. The result is null when the view has no muzzles.
    SceneObject* MuzzleSpawnPoint() override { return _points.NextMuzzle("bullet", Object()); }
    SceneObject& Pivot() const override { return Object(); }

private:
    void ShowBody(bool isShown) const;

    float _destroyDelay = 0;
    Ref<SceneObject> _bulletContainer; ///< It spins, and stands in for a missing `bullet`.
    Ref<SceneObject> _bullet;
    Ref<ParticleSystem> _effect;
    float _rotationSpeed = 0; ///< degrees per second
    SpawnerPoints _points;
};

/// Spins projectiles about their forward axis.
class ProjectileClientUpdateRotationSystem final : public IExecuteSystem {
public:
    ProjectileClientUpdateRotationSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    // Held by reference, as is the clock, so both must outlive the system.
    Group<ClientEntity>& _spinning;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Client
