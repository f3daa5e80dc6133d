/*
 * Collects casts, runs them as a batch and hands out their results through versioned handles.
 * Schedule queues a query and returns a handle; Dispatch runs the queue into the current batch and
 * takes another one for the casts that follow. Each release lowers the batch's count of held
 * results, and the last one puts the batch back into the pool under a new version. A separate
 * system releases the handles of client entities about to be destroyed.
 */
#include "shared/targeting/hit_scans_service.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/bots/visibility_components.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Physics.HitScanService");

// A default handle counts as released, so it never reaches Release, which needs a batch.
void ReleaseIfHeld(const HitScanHandle& handle) {
    if (!handle.IsReleased()) {
        handle.Release();
    }
}

} // namespace

/// The results of casts that were dispatched together. Its version grows with each reuse, which makes old handles
/// stale.
class HitScanBatch {
public:
    explicit HitScanBatch(std::vector<HitScanBatch*>& pool) : _pool(pool) {}

    int Version() const { return _version; }
    bool IsCompleted() const { return _completed; }
    const CastHit& GetHit(int index) const { return At(_hits, index); }
    // The flags are read only after a run, because before it they are missing or left over from
    // the last use.
    bool IsReleased(int index, int version) const { return version != _version || (IsCompleted() && _released[index]); }

    void Run(PhysicsWorld& physics, std::span<const CastQuery> queries) {
        // The hits of its last use stay until they are overwritten here, which spares making them anew.
        _hits.resize(queries.size());
        _completed = true;
        _released.assign(queries.size(), false);
        // Every query needs its own release: with three queries, the batch returns to the pool at
        // the third.
        _heldCount = queries.size();
        physics.CastBatch(queries, _hits);
    }

    void Release(int index, int version) {
        // The version is checked first, since the flags may already belong to a later use. A
        // repeated release is ignored while other results of the same use are held, and logged
        // once the version has moved on.
        if (version != _version) {
            Log.Error("Unexpected attempt to release scan handler more then once");
        } else if (!IsCompleted()) {
            Log.Error("Unexpected attempt to release scan of not scheduled handler");
        } else if (!_released[index]) {
            _released[index] = true;
            if (--_heldCount == 0) {
                _completed = false;
                // This makes all handles of the finished use stale at once: those made under
                // version 0 no longer match version 1, so they count as released and have no
                // result.
                ++_version;
                _pool.push_back(this);
            }
        }
    }

private:
    std::vector<HitScanBatch*>& _pool;
    std::vector<CastHit> _hits;
    bool _completed = false;
    std::vector<bool> _released;
    std::size_t _heldCount = 0;
    int _version = 0;
};

bool HitScanHandle::IsCompleted() const {
    return _batch != nullptr && _batch->Version() == _version && _batch->IsCompleted();
}

const CastHit& HitScanHandle::GetHit() const {
    if (!IsCompleted()) {
        throw InvalidOperationException("The scan has no result.");
    }
    return _batch->GetHit(_index);
}

bool HitScanHandle::IsReleased() const {
    return _batch == nullptr || _batch->IsReleased(_index, _version);
}

void HitScanHandle::Release() const {
    Ensure::NotNull(_batch, "batch")->Release(_index, _version);
}

// Members are initialised in the order of their declaration, so both batch lists must stay
// declared before _currentBatch, whose TakeBatch call uses them.
HitScanService::HitScanService(PhysicsWorld& physics, int maxBatchSize)
    : _physics(physics), _maxBatchSize(Ensure::Positive(maxBatchSize, "maxBatchSize")), _currentBatch(&TakeBatch()) {
    _pending.reserve(_maxBatchSize);
}

// Defined here because destroying the owned batches needs the full HitScanBatch type, which the
// header only declares.
HitScanService::~HitScanService() = default;

HitScanHandle HitScanService::Schedule(const CastQuery& query) {
    // Made before the push, so that the queue's size is this query's index, and before a dispatch
    // can change the current batch.
    const HitScanHandle handle(*_currentBatch, static_cast<int>(_pending.size()), _currentBatch->Version());
    _pending.push_back(query);
    if (_pending.size() == _maxBatchSize) {
        Dispatch();
    }
    return handle;
}

void HitScanService::Dispatch() {
    // An empty batch would have no handle whose release could return it to the pool.
    if (!_pending.empty()) {
        _currentBatch->Run(_physics, _pending);
        _currentBatch = &TakeBatch();
        _pending.clear();
    }
}

HitScanBatch& HitScanService::TakeBatch() {
    if (_batchesPool.empty()) {
        // Batches are held by pointer, so their addresses stay valid for handles while the list
        // grows.
        return *_allBatches.emplace_back(std::make_unique<HitScanBatch>(_batchesPool));
    }
    HitScanBatch& batch = *_batchesPool.back();
    _batchesPool.pop_back();
    return batch;
}

ClientHitScanReleaseLeakedHandlersSystem::ClientHitScanReleaseLeakedHandlersSystem(Contexts& contexts)
    : _client(contexts.client()) {}

void ClientHitScanReleaseLeakedHandlersSystem::Initialize() {
    // Runs before the destruction, while the components that hold the handles can still be read.
    _onDestroy = _client.OnEntityWillBeDestroyed.Subscribe([](ClientEntity& entity) {
        if (entity.hasScheduledHitScan()) {
            ReleaseIfHeld(entity.scheduledHitScan().handle);
        }
        if (entity.hasVisibilityCheck()) {
            for (const VisibilityCheckData& check : entity.visibilityCheck().checks) {
                ReleaseIfHeld(check.handler);
            }
        }
    });
}

} // namespace Qel::Lumo::Shared
