#pragma once

namespace Qel::Platform {
struct CastHit;
}

namespace Qel::Lumo::Shared {

class HitScanBatch;

/// A ticket for the result of one batched cast. It owns nothing, and must be released once, before its service dies.
class HitScanHandle {
public:
    /// Stands for no cast, and counts as released.
    HitScanHandle() = default;
    HitScanHandle(HitScanBatch& batch, int index, int version) : _batch(&batch), _index(index), _version(version) {}

    /// Whether the cast has been dispatched, and so has a result.
    bool IsCompleted() const;
    /// Without a collider when the cast hit nothing. Throws unless the cast is completed.
    const Platform::CastHit& GetHit() const;

    bool IsReleased() const;
    void Release() const;

private:
    HitScanBatch* _batch = nullptr;
    int _index = 0;
    int _version = 0; ///< of the batch when the cast was scheduled
};

} // namespace Qel::Lumo::Shared
