#pragma once

namespace Qel::Lumo::Shared {

class IHitScanBatch;

/// A ticket for the result of one batched cast. It owns nothing and is good until it is released.
struct HitScanHandle {
    IHitScanBatch* batch = nullptr;
    int index = 0;
    int version = 0; ///< of the batch when the cast was scheduled
};

} // namespace Qel::Lumo::Shared
