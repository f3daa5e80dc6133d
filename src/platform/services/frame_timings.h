#pragma once

#include <limits>

#include "base/maybe.h"

namespace Qel::Platform {

/// How long the latest whole frame took on the processor and on the graphics card, in milliseconds:
/// `world.Get<FrameTimings>()`. The program that runs the frames measures them; a time that nobody measures, such as
/// the graphics card's where no renderer times its work, is not a number.
class FrameTimings {
public:
    struct Timing {
        double cpuFrameTime = std::numeric_limits<double>::quiet_NaN();
        double gpuFrameTime = std::numeric_limits<double>::quiet_NaN();
    };

    void SetCpuFrameTime(double milliseconds) { Latest().cpuFrameTime = milliseconds; }
    void SetGpuFrameTime(double milliseconds) { Latest().gpuFrameTime = milliseconds; }

    /// None until a frame has been measured.
    const Maybe<Timing>& GetLatest() const { return _latest; }

private:
    Timing& Latest() {
        if (!_latest) {
            _latest = Timing{};
        }
        return *_latest;
    }

    Maybe<Timing> _latest;
};

} // namespace Qel::Platform
