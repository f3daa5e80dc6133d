#pragma once

#include "shared/foundation/symbol.h"

namespace Qel::Lumo::Shared {

/// Collects the client's measurements of a battle.
class IPerformanceService {
public:
    virtual ~IPerformanceService() = default;
    /// One sample; milliseconds where the subject is a duration.
    virtual void TrackPerformance(Symbol subject, float time) = 0;
    virtual void TrackFps(float fps) = 0;
    virtual void CloseInterval() = 0;
    virtual void Flush() = 0;
};

} // namespace Qel::Lumo::Shared
