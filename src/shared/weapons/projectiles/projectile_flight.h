#pragma once

#include <vector>

#include "base/signal.h"
#include "ecs_world/entity_list.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
struct CastHit;
class Collider;
} // namespace Qel::Platform

// A projectile's step is worked out and cast in one frame, and taken in the next, when the cast's result is there.

namespace Qel::Lumo::Shared {

class EffectControllersFactory;
class HitScanHandle;
class HitScansService;
class IProjectileViewController;

/// The client's projectiles in flight, each either about to work out its next step or waiting for the cast along the
/// step it has worked out. Each kind is walked in the order in which its projectiles came to it, as a group keeps its
/// members, but a projectile that goes from one to the other in every frame has no component come and go for it.
class ProjectileFlights {
public:
    explicit ProjectileFlights(ClientContext& client);
    ProjectileFlights(const ProjectileFlights&) = delete;
    ProjectileFlights& operator=(const ProjectileFlights&) = delete;

    EntityView<ClientEntity> Stepping() const { return EntityView<ClientEntity>(_stepping); }
    EntityView<ClientEntity> Casting() const { return EntityView<ClientEntity>(_casting); }

    /// From stepping to casting.
    void Cast(ClientEntity& projectile, const HitScanHandle& scan);
    /// From casting back to stepping, once the cast is taken.
    void Land(ClientEntity& projectile);

private:
    EntityList _stepping{EntityList::Lookup::Table};
    EntityList _casting{EntityList::Lookup::Table};
    Subscription _onAdded;
    Subscription _onRemoved;
};

/// Works out the next step of each projectile that is not waiting for a cast, and schedules the cast along it.
class ProjectileClientScheduleHitScansSystem final : public IExecuteSystem {
public:
    ProjectileClientScheduleHitScansSystem(Contexts& contexts, HitScansService& hitScans, ProjectileFlights& flights);
    void Execute() override;

private:
    void HandleProjectile(ClientEntity& projectile, float deltaTime);
    void ScheduleHitScan(ClientEntity& projectile, Vector3 from, Vector3 to);
    Vector3 CastOriginAtMuzzle(const ClientEntity& projectile, Vector3 muzzle, Vector3 to);

    Contexts& _contexts;
    HitScansService& _hitScans;
    ProjectileFlights& _flights;
    std::vector<Collider*> _reachedInto;
};

/// Takes each projectile's step, as far as its hit rules let it, and has what it meets hit.
class ProjectileClientCheckHitScansSystem final : public IExecuteSystem {
public:
    ProjectileClientCheckHitScansSystem(Contexts& contexts, HitScansService& hitScans, ProjectileFlights& flights,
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
    ProjectileFlights& _flights;
    EffectControllersFactory& _effectControllers;
};

} // namespace Qel::Lumo::Shared
