#pragma once

#include <atomic>

#include "base/date_time.h"

namespace Qel::inline Base {

/// A source of time. It may be read from any thread.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;

    /// Steady time since an arbitrary start.
    virtual TimeSpan Uptime() const = 0;
};

/// The one clock that all game code reads: the machine's, unless a `ScopedClock` replaces it.
namespace Clock {

DateTime UtcNow();
TimeSpan Uptime();

} // namespace Clock

/// Time that passes only when told to, for tests and for battles that outrun real time.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime start = DateTime(2026, 1, 5, 12)) : _startTicks(start.Ticks()) {}

    DateTime UtcNow() const override { return DateTime(_startTicks + _uptimeTicks); }
    TimeSpan Uptime() const override { return TimeSpan(_uptimeTicks); }

    void Advance(TimeSpan span) { _uptimeTicks += span.Ticks(); }

    /// Moves the calendar only; steady time goes on undisturbed.
    void SetUtcNow(DateTime now) { _startTicks = now.Ticks() - _uptimeTicks; }

private:
    std::atomic<std::int64_t> _startTicks;
    std::atomic<std::int64_t> _uptimeTicks = 0;
};

/// Makes `clock` the process's clock for as long as this lives.
class ScopedClock {
public:
    explicit ScopedClock(const IClock& clock);
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    ~ScopedClock();

private:
    const IClock* _previous;
};

/// Measures spans of the process's clock.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return _running; }
    TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

private:
    TimeSpan _banked;
    TimeSpan _startedAt;
    bool _running = false;
};

} // namespace Qel::inline Base
