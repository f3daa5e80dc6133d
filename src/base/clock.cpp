/*
 * Reads of time go to the calling thread's replacement clock if it has one, then to the
 * process-wide one, and otherwise to the machine's system and steady clocks. The scoped classes
 * install a replacement and on destruction put back the one they found, so nested scopes must end
 * in reverse order. The stopwatch adds up spans of the same uptime.
 */
#include "base/clock.h"

#include <utility>

#include "base/thread_clock.h"

namespace Qel::inline Base {
namespace {

std::atomic<const IClock*> replacement = nullptr;
thread_local const IClock* threadReplacement = nullptr;

const IClock* Replacement() {
    return threadReplacement != nullptr ? threadReplacement : replacement.load();
}

template <class ChronoClock>
TimeSpan SinceEpoch() {
    return TimeSpan(std::chrono::duration_cast<TimeSpan::Duration>(ChronoClock::now().time_since_epoch()).count());
}

} // namespace

DateTime Clock::UtcNow() {
    const IClock* clock = Replacement();
    return clock ? clock->UtcNow() : DateTime::UnixEpoch() + SinceEpoch<std::chrono::system_clock>();
}

TimeSpan Clock::Uptime() {
    const IClock* clock = Replacement();
    return clock ? clock->Uptime() : SinceEpoch<std::chrono::steady_clock>();
}

// Passes over the thread's replacement, so a thread with its own clock can still read the
// process's.
TimeSpan Clock::ProcessUptime() {
    const IClock* clock = replacement.load();
    return clock ? clock->Uptime() : SinceEpoch<std::chrono::steady_clock>();
}

// Keeps only the address, so `clock` must outlive this scope.
ScopedClock::ScopedClock(const IClock& clock) : _previous(replacement.exchange(&clock)) {}

ScopedClock::~ScopedClock() {
    replacement = _previous;
}

ScopedThreadClock::ScopedThreadClock(const IClock& clock) : _previous(std::exchange(threadReplacement, &clock)) {}

ScopedThreadClock::~ScopedThreadClock() {
    threadReplacement = _previous;
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    if (!_running) {
        _startedAt = Clock::Uptime();
        _running = true;
    }
}

void Stopwatch::Stop() {
    // Must come before `_running` is cleared, or the span since `_startedAt` would be lost.
    _banked = Elapsed();
    _running = false;
}

TimeSpan Stopwatch::Elapsed() const {
    return _running ? _banked + (Clock::Uptime() - _startedAt) : _banked;
}

} // namespace Qel::inline Base
