#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/physics/physics_world.h"
#include "shared/namespaces.h"
#include "shared/targeting/hit_scan_handle.h"

namespace Qel::Lumo::Shared {

/// Gathers casts of one kind into batches. A batch is reused once all its handles are released, so steady use
/// allocates nothing.
class HitScanService {
public:
    HitScanService(PhysicsWorld& physics, int maxBatchSize);
    ~HitScanService();

    /// A batch that this fills is dispatched at once.
    HitScanHandle Schedule(const CastQuery& query);
    void Dispatch();

private:
    HitScanBatch& TakeBatch();

    PhysicsWorld& _physics;
    std::size_t _maxBatchSize;
    std::vector<CastQuery> _pending;
    std::vector<std::unique_ptr<HitScanBatch>> _allBatches;
    std::vector<HitScanBatch*> _batchesPool;
    HitScanBatch* _currentBatch;
};

/// The client's ray and sphere casts. Callers schedule them during the frame, the owner dispatches them together, and
/// the callers come back for the results. With batches of 1, a result is there as soon as its cast is scheduled.
class HitScansService {
public:
    HitScansService(PhysicsWorld& physics, int maxLineCastsBatchSize, int maxSphereCastsBatchSize)
        : _physics(physics), _rays(physics, maxLineCastsBatchSize), _spheres(physics, maxSphereCastsBatchSize) {}

    HitScanHandle ScheduleRaycast(Vector3 from, Vector3 direction, float distance, LayerMask layerMask) {
        return _rays.Schedule({from, direction, distance, 0, layerMask});
    }

    HitScanHandle ScheduleSpherecast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                     LayerMask layerMask) {
        return _spheres.Schedule({origin, direction, maxDistance, radius, layerMask});
    }

    /// For queries that are answered at once.
    PhysicsWorld& Physics() { return _physics; }

    void ExecuteScheduledCastsAsync() {
        _rays.Dispatch();
        _spheres.Dispatch();
    }

private:
    PhysicsWorld& _physics;
    HitScanService _rays;
    HitScanService _spheres;
};

/// Dispatches the frame's casts. Runs after everything that schedules them.
class HitScansExecuteSystem final : public IExecuteSystem {
public:
    explicit HitScansExecuteSystem(HitScansService& hitScans) : _hitScans(hitScans) {}
    void Execute() override { _hitScans.ExecuteScheduledCastsAsync(); }

private:
    HitScansService& _hitScans;
};

/// Releases the casts of entities that are destroyed while they wait, which would keep their batches out of use.
class ClientHitScanReleaseLeakedHandlersSystem final : public IInitializeSystem, public ITearDownSystem {
public:
    explicit ClientHitScanReleaseLeakedHandlersSystem(Contexts& contexts);
    void Initialize() override;
    void TearDown() override { _onDestroy.Dispose(); }

private:
    ClientContext& _client;
    Subscription _onDestroy;
};

} // namespace Qel::Lumo::Shared
