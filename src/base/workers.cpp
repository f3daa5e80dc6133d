#include "base/workers.h"

#include <chrono>
#include <optional>
#include <string>

#include <pthread.h>

#include "base/log_sink.h"
#include "base/spin.h"

namespace Qel::inline Base {

namespace {

/// How long a thread keeps spinning for more work, or the caller for the threads to finish, before it sleeps. A frame's
/// batches follow each other within this; frames themselves are farther apart.
constexpr std::chrono::microseconds SpinTime(50);
/// How long the caller works alone before it wakes a sleeping thread, and how much work must then be left. Waking one
/// costs the waker some 8 µs here, and the woken thread starts 30 to 60 µs later: a shorter batch is done before it
/// could help.
constexpr std::chrono::microseconds WakeAfter(20);
constexpr std::chrono::microseconds WorthWaking(40);
/// A batch whose body has run before is judged by the pace of its last run: a sleeping thread is woken at once for one
/// that would take the caller this long alone, and not at all for a shorter one.
constexpr std::chrono::microseconds WorthWakingFor(100);

/// How long a thread woken ahead of a batch spins for it before it sleeps again.
constexpr std::chrono::microseconds AheadSpin(200);

/// Set while a thread runs the bodies of a batch, so that a batch started from inside one runs there.
thread_local bool inBatch = false;

} // namespace

int Workers::DefaultThreadCount() {
    constexpr int MaxThreads = 4;
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(machine - 1, 0, MaxThreads);
}

Workers::Workers(int threads) : _slots(std::make_unique<Slot[]>(static_cast<std::size_t>(std::max(threads, 0)))) {
    for (int i = 0; i < threads; ++i) {
        _threads.emplace_back([this, i](const std::stop_token& stop) {
            pthread_setname_np(pthread_self(), ("worker " + std::to_string(i)).c_str());
            Serve(static_cast<std::size_t>(i), stop);
        });
    }
}

Workers::~Workers() {
    for (std::size_t i = 0; i < _threads.size(); ++i) {
        _threads[i].request_stop();
        _slots[i].batch.fetch_add(1);
        _slots[i].batch.notify_one();
    }
    _threads.clear();
}

void Workers::RunShared(std::size_t count, std::size_t grain, Job job) {
    const std::unique_lock running(_running, std::try_to_lock);
    if (inBatch || !running.owns_lock()) {
        auto call = [&job](std::size_t begin, std::size_t end) { job.call(job.target, begin, end); };
        RunInline(count, grain, call);
        return;
    }
    _job = job;
    _count = count;
    _grain = grain;
    _rangeCount = (count + grain - 1) / grain;
    _nextRange.store(0, std::memory_order_relaxed);
    _failedRange.store(_rangeCount, std::memory_order_relaxed);
    _error = nullptr;
    _ahead.store(false, std::memory_order_relaxed);

    // The caller takes ranges too, so one range fewer than there are keeps every helper busy. A thread that still spins
    // from the last batch is handed this one at once; a sleeping one only once the batch has lasted long enough to be
    // worth waking it. The caller wakes only the first thread, and each helper the next one while ranges are left.
    _helpers = std::min(_threads.size(), _rangeCount - 1);
    // Opens the batch: a thread may join it from here on, so all of it is written before.
    _state.store(0, std::memory_order_seq_cst);
    const auto start = std::chrono::steady_clock::now();
    const auto pace = std::ranges::find(_paces, job.call, &Pace::call);
    bool waits = false;
    if (!_slots[0].sleeping.load(std::memory_order_seq_cst)) {
        Hand(0);
    } else if (pace != _paces.end()) {
        if (pace->perRange * static_cast<double>(_rangeCount) >= WorthWakingFor) {
            Hand(0);
        }
    } else if (_rangeCount > 2 * (_threads.size() + 1)) {
        waits = true;
    } else {
        // The caller looks at the clock between its ranges, so a batch of few ranges, each of them presumably long,
        // wakes the thread at once.
        Hand(0);
    }

    if (const std::size_t taken = TakeRanges(waits ? std::optional(start) : std::nullopt); taken > 0) {
        const auto perRange = (std::chrono::steady_clock::now() - start) / static_cast<double>(taken);
        if (pace != _paces.end()) {
            pace->perRange = perRange;
        } else {
            _paces.push_back({job.call, perRange});
        }
    }

    // Helpers that wake later find the batch closed, so the caller does not wait for them to wake.
    if (_state.fetch_or(Closed, std::memory_order_seq_cst) != 0) {
        const auto finished = [this] { return _state.load(std::memory_order_acquire) == Closed; };
        if (!SpinUntil(SpinTime, finished)) {
            _callerSleeping.store(true, std::memory_order_seq_cst);
            for (std::uint32_t state = _state.load(std::memory_order_seq_cst); state != Closed;
                 state = _state.load(std::memory_order_seq_cst)) {
                _state.wait(state, std::memory_order_seq_cst);
            }
            _callerSleeping.store(false, std::memory_order_relaxed);
        }
    }
    if (_error) {
        std::rethrow_exception(std::exchange(_error, nullptr));
    }
}

int Workers::SleepingThreadCount() const {
    int sleeping = 0;
    for (std::size_t i = 0; i < _threads.size(); ++i) {
        sleeping += _slots[i].sleeping.load(std::memory_order_relaxed) ? 1 : 0;
    }
    return sleeping;
}

void Workers::WakeAhead() {
    if (_threads.empty() || !_slots[0].sleeping.load(std::memory_order_seq_cst)) {
        return;
    }
    _ahead.store(true, std::memory_order_relaxed);
    Wake(0);
}

void Workers::Wake(std::size_t helper) {
    if (helper >= _threads.size()) {
        return;
    }
    Slot& slot = _slots[helper];
    if (slot.sleeping.load(std::memory_order_seq_cst)) {
        slot.batch.fetch_add(1, std::memory_order_seq_cst);
        slot.batch.notify_one();
    }
}

void Workers::Hand(std::size_t helper) {
    if (helper >= _helpers || _nextRange.load(std::memory_order_relaxed) + 1 >= _rangeCount) {
        return;
    }
    Slot& slot = _slots[helper];
    slot.batch.fetch_add(1, std::memory_order_seq_cst);
    if (slot.sleeping.load(std::memory_order_seq_cst)) {
        slot.batch.notify_one();
    }
}

std::size_t Workers::TakeRanges(std::optional<std::chrono::steady_clock::time_point> started) {
    inBatch = true;
    std::size_t taken = 0;
    for (;; ++taken) {
        // The clock costs some 30 ns, so it is read every few ranges.
        if (started && taken % 4 == 1) {
            if (const auto lasted = std::chrono::steady_clock::now() - *started; lasted >= WakeAfter) {
                // Only if what is left, at the pace so far, lasts long enough for the thread to take part.
                const std::size_t left =
                    _rangeCount - std::min(_nextRange.load(std::memory_order_relaxed), _rangeCount);
                if (lasted * static_cast<double>(left) / static_cast<double>(taken) >= WorthWaking) {
                    Hand(0);
                }
                started.reset();
            }
        }
        const std::size_t range = _nextRange.fetch_add(1, std::memory_order_relaxed);
        if (range >= _rangeCount || range > _failedRange.load(std::memory_order_relaxed)) {
            break;
        }
        const std::size_t begin = range * _grain;
        try {
            _job.call(_job.target, begin, std::min(_count, begin + _grain));
        } catch (...) {
            const std::scoped_lock lock(_errorLock);
            if (range < _failedRange.load(std::memory_order_relaxed) || !_error) {
                _failedRange.store(range, std::memory_order_relaxed);
                _error = std::current_exception();
            }
        }
    }
    inBatch = false;
    return taken;
}

void Workers::Serve(std::size_t index, const std::stop_token& stop) {
    Slot& slot = _slots[index];
    std::uint32_t seen = 0;
    auto spin = std::chrono::steady_clock::duration(SpinTime);
    while (!stop.stop_requested()) {
        const auto handed = [&] { return slot.batch.load(std::memory_order_acquire) != seen; };
        if (!SpinUntil(std::exchange(spin, SpinTime), handed)) {
            slot.sleeping.store(true, std::memory_order_seq_cst);
            slot.batch.wait(seen, std::memory_order_seq_cst);
            slot.sleeping.store(false, std::memory_order_relaxed);
        }
        seen = slot.batch.load(std::memory_order_acquire);
        if (stop.stop_requested()) {
            break;
        }
        // A thread may join only a batch that is still open, and the caller waits for those that joined.
        std::uint32_t state = _state.load(std::memory_order_acquire);
        while ((state & Closed) == 0 &&
               !_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_acquire)) {
        }
        if ((state & Closed) != 0) {
            // Woken ahead of a batch (or too late for one): the first thread wakes the others, and all spin for it.
            if (_ahead.load(std::memory_order_relaxed)) {
                for (std::size_t other = index + 1; index == 0 && other < _threads.size(); ++other) {
                    Wake(other);
                }
                spin = AheadSpin;
            }
            continue;
        }
        Hand(index + 1);
        try {
            TakeRanges(std::nullopt);
        } catch (...) {
            LogSink::WriteException("A worker");
        }
        if (_state.fetch_sub(1, std::memory_order_seq_cst) == (Closed | 1U) &&
            _callerSleeping.load(std::memory_order_seq_cst)) {
            _state.notify_one();
        }
    }
}

} // namespace Qel::inline Base
