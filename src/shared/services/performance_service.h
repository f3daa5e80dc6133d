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

/// Keeps nothing: what the server's processes are given, as nothing there reports its times.
class NullPerformanceService final : public IPerformanceService {
public:
    static NullPerformanceService& Instance() {
        static NullPerformanceService instance;
        return instance;
    }

    void TrackPerformance(Symbol, float) override {}
    void TrackFps(float) override {}
    void CloseInterval() override {}
    void Flush() override {}
};

} // namespace Qel::Lumo::Shared
