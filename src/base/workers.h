#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qel::inline Base {

/// A few threads that, with the calling thread, run a loop body over ranges of indices and return once all are done.
/// The body must compute only from what nothing writes meanwhile, into outputs of its own indices, so a batch gives
/// the same bits whatever the number of threads and their timing; the caller applies the outputs afterwards, in order.
///
/// Any thread may run a batch. One that finds the threads busy with another batch, or calls from inside a body, runs
/// its batch on its own. Between batches the threads spin a little, then sleep until the next one; a batch wakes a
/// sleeping thread only once it has lasted long enough for the thread to be of use, unless its caller, who knows that
/// one is coming, woke them ahead of it.
class Workers {
public:
    /// The one place that sizes the pool: the machine's threads less the caller's, at most four.
    static int DefaultThreadCount();

    /// With `threads` of 0 every batch runs on the calling thread.
    explicit Workers(int threads = DefaultThreadCount());
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    /// Stops the threads and joins them.
    ~Workers();

    int ThreadCount() const { return static_cast<int>(_threads.size()); }
    /// How many of the threads sleep at this moment, rather than spin or work.
    int SleepingThreadCount() const;

    /// Tells that a batch long enough for the threads comes shortly (within some 200 µs): the first thread, if it
    /// sleeps, is woken now and wakes the others, so that the batch finds them up rather than waits 30 to 60 µs for
    /// them. They spin for it a while and sleep again if it does not come.
    void WakeAhead();

    /// Calls `body(begin, end)` for consecutive ranges of `grain` indices (the last one may be shorter) that together
    /// cover [0, count), each range once, on the threads and the caller. With no more than `grain` indices the caller
    /// runs them alone and wakes nobody. Threads that sleep are woken for a batch only if it looks long enough for them
    /// to help: at once if the body's ranges took its caller 100 µs in all at the pace of the last batch of the same
    /// body; the first time, at once for a few ranges (up to twice as many as there are threads with the caller), and
    /// for more once the batch has run 20 µs on the caller and looks like lasting 40 µs more.
    /// Where bodies throw, the exception of the lowest range that threw is rethrown here once all have stopped; ranges
    /// above one that threw may not have run.
    template <class Body>
        requires std::is_invocable_v<Body&, std::size_t, std::size_t>
    void Run(std::size_t count, std::size_t grain, Body&& body) {
        if (grain == 0) {
            grain = 1;
        }
        if (count <= grain || _threads.empty()) {
            RunInline(count, grain, body);
            return;
        }
        RunShared(count, grain, Job{&body, [](void* target, std::size_t begin, std::size_t end) {
                                        (*static_cast<std::remove_reference_t<Body>*>(target))(begin, end);
                                    }});
    }

    /// Calls `body(index)` for each index of [0, count), as `Run` does.
    template <class Body>
        requires std::is_invocable_v<Body&, std::size_t>
    void ForEach(std::size_t count, std::size_t grain, Body&& body) {
        Run(count, grain, [&body](std::size_t begin, std::size_t end) {
            for (std::size_t index = begin; index < end; ++index) {
                body(index);
            }
        });
    }

private:
    struct Job {
        void* target = nullptr;
        void (*call)(void* target, std::size_t begin, std::size_t end) = nullptr;
    };

    template <class Body>
    static void RunInline(std::size_t count, std::size_t grain, Body& body) {
        for (std::size_t begin = 0; begin < count; begin += grain) {
            body(begin, std::min(count, begin + grain));
        }
    }

    /// What each thread waits on: a count of the times it was handed a batch or woken ahead of one.
    struct alignas(64) Slot {
        std::atomic<std::uint32_t> batch{0};
        std::atomic<bool> sleeping{false};
    };

    void RunShared(std::size_t count, std::size_t grain, Job job);
    /// Takes ranges of the current batch until none is left, and tells how many. Given the time the batch `started`,
    /// hands it to the first thread once it has lasted a while, if enough is left.
    std::size_t TakeRanges(std::optional<std::chrono::steady_clock::time_point> started);
    /// Hands the current batch to that thread, if there is work left for it.
    void Hand(std::size_t helper);
    /// Wakes that thread if it sleeps.
    void Wake(std::size_t helper);
    void Serve(std::size_t index, const std::stop_token& stop);

    /// Held by whoever runs a batch on the threads.
    std::mutex _running;

    // The current batch, written before a slot's batch moves on and read by its thread after it sees that.
    Job _job;
    std::size_t _count = 0;
    std::size_t _grain = 1;
    std::size_t _rangeCount = 0;
    std::size_t _helpers = 0; ///< How many threads may help with it.

    alignas(64) std::atomic<std::size_t> _nextRange{0};
    /// The lowest range that threw so far, or `_rangeCount`: ranges above it need not run.
    std::atomic<std::size_t> _failedRange{0};
    /// The threads inside the current batch, and `Closed` once its caller has found no range left: then no thread
    /// joins it any more, and the caller waits only for those inside. Between batches it is closed.
    alignas(64) std::atomic<std::uint32_t> _state{Closed};
    std::atomic<bool> _callerSleeping{false};
    /// Set by `WakeAhead` until the next batch starts: the first thread, woken to no batch, wakes the others.
    std::atomic<bool> _ahead{false};
    static constexpr std::uint32_t Closed = 1U << 31;

    std::mutex _errorLock;
    std::exception_ptr _error;

    /// How long a range of each body took its caller the last time, by the body's type.
    struct Pace {
        void (*call)(void* target, std::size_t begin, std::size_t end);
        std::chrono::duration<double, std::nano> perRange;
    };
    std::vector<Pace> _paces;

    std::unique_ptr<Slot[]> _slots;
    std::vector<std::jthread> _threads;
};

} // namespace Qel::inline Base
