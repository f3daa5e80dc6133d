#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
struct CastHit;
}

// A projectile's step is worked out and cast in one frame, and taken in the next, when the cast's result is there.

namespace Qel::Lumo::Shared {

class EffectControllersFactory;
class HitScansService;
class IProjectileViewController;

/// Works out the next step of each projectile that is not waiting for a cast, and schedules the cast along it.
class ProjectileClientScheduleHitScansSystem final : public IExecuteSystem {
public:
    ProjectileClientScheduleHitScansSystem(Contexts& contexts, HitScansService& hitScans);
    void Execute() override;

private:
    void HandleProjectile(ClientEntity& projectile, float deltaTime);
    void ScheduleHitScan(ClientEntity& projectile, Vector3 from, Vector3 to);

    Contexts& _contexts;
    HitScansService& _hitScans;
    Group<ClientEntity>& _projectiles;
};

/// Takes each projectile's step, as far as its hit rules let it, and has what it meets hit.
class ProjectileClientCheckHitScansSystem final : public IExecuteSystem {
public:
    ProjectileClientCheckHitScansSystem(Contexts& contexts, HitScansService& hitScans,
                                        EffectControllersFactory& effectControllers);
    void Execute() override;

private:
    void HandleProjectile(ClientEntity& projectile, float deltaTime);
    /// Returns where the step ends.
    Vector3 HandleContact(ClientEntity& projectile, const CastHit& hit, Vector3 stepEnd);
    /// Registers the hits that the rules ask for. True when one of them stops the projectile.
    bool HandleHitRules(ClientEntity& projectile, const CastHit& hit);
    bool IsCorrectTarget(const ClientEntity& projectile, const CastHit& hit) const;
    void TryRegisterHit(ClientEntity& projectile, const CastHit& hit);
    void MoveTo(ClientEntity& projectile, Vector3 position, bool orientationChanged);

    Contexts& _contexts;
    HitScansService& _hitScans;
    EffectControllersFactory& _effectControllers;
    Group<ClientEntity>& _projectiles;
};

} // namespace Qel::Lumo::Shared
