#pragma once

#include <string>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/assets/asset_fields.h"
#include "shared/damage/hit_visuals.h"

namespace Qel::Lumo::Client {

/// A component on a weapon's root that does something at each hit of the weapon's projectiles.
class BaseProjectileHitActions : public SceneComponent, public IProjectileHitAction {};

/// Several of those in a row.
class ProjectileMultiplyHitActions final : public BaseProjectileHitActions {
public:
    void Describe(Fields& fields) override;
    void Hit(Contexts& contexts, const HitComponent& hit) override;

private:
    std::vector<Ref<BaseProjectileHitActions>> _hitActions;
};

/// Runs the hit action of each projectile that has hit something in this frame.
class HitActionSystem final : public IExecuteSystem {
public:
    explicit HitActionSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _hits;
};

/// Names the template under "Explosions/" that is shown when the view's entity dies.
/// It never fails its entity: what goes wrong is logged, and the part stays out.
class DeathExplosionViewControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    static constexpr float DefaultTimer = 5; ///< seconds; also in place of a timer of 0 or less

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

private:
    AssetPath _explosionTemplate;
    float _timer = DefaultTimer; ///< seconds that it stays
    Ref<SceneObject> _offsetTransform;
    bool _embedded = false;
};

/// The ellipse on which explosions look for the view's entity.
class AoeHitBoundsViewControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

private:
    Ref<SceneObject> _hitCenter;
    int _hitSegments = 8;
    float _hitRadiusX = 0;
    float _hitRadiusZ = 0;
};

} // namespace Qel::Lumo::Client
