#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "base/maybe.h"

namespace Qel::Platform {

/// Times the graphics card's work between `Begin` and `End` without waiting for it: each frame's query is read in a
/// later frame, once the driver has answered it. Needs the window's context; one timer may run at a time.
class GpuTimer {
public:
    /// Frames whose queries may be unanswered at once; a frame that finds all of them waiting goes untimed.
    static constexpr std::size_t Depth = 4;

    GpuTimer();
    ~GpuTimer();
    GpuTimer(const GpuTimer&) = delete;
    GpuTimer& operator=(const GpuTimer&) = delete;

    void Begin();
    void End();

    /// The latest frame that the driver has answered for since the last call, in milliseconds. Never waits. An
    /// answer longer than the time since its frame began is passed over: a software renderer that drew nothing in a
    /// frame answers with its whole uptime.
    Maybe<double> TakeAnswered();

private:
    std::array<unsigned, Depth> _queries{};
    std::array<std::chrono::steady_clock::time_point, Depth> _begun{};
    std::size_t _oldest = 0;  ///< Of those waiting for their answers.
    std::size_t _waiting = 0; ///< Ended, and not yet read.
    bool _running = false;
};

} // namespace Qel::Platform
