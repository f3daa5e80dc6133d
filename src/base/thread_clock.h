#pragma once

#include "base/clock.h"

namespace Qel::inline Base {

namespace Clock {

/// The process's steady time, which no thread's own clock replaces: for a span that begins on one thread and ends on
/// another, whose clocks may differ.
TimeSpan ProcessUptime();

} // namespace Clock

/// Makes `clock` this thread's clock for as long as this lives, ahead of the process's: for work that runs beside the
/// game on a thread of its own and must see only the time that the game hands it.
class ScopedThreadClock {
public:
    explicit ScopedThreadClock(const IClock& clock);
    ScopedThreadClock(const ScopedThreadClock&) = delete;
    ScopedThreadClock& operator=(const ScopedThreadClock&) = delete;
    ~ScopedThreadClock();

private:
    const IClock* _previous;
};

} // namespace Qel::inline Base
