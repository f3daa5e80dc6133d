#include <chrono>
#include <ctime>
#include <thread>

#include <benchmark/benchmark.h>

#include "base/workers.h"

namespace Qel {
namespace {

/// The round trip of a batch with nothing in it: waking the threads, and waiting for all of them to be done.
void WorkersEmptyBatch(benchmark::State& state) {
    Workers workers(static_cast<int>(state.range(0)));
    const auto count = static_cast<std::size_t>(workers.ThreadCount() + 1);
    for (auto _ : state) {
        workers.Run(count, 1, [](std::size_t begin, std::size_t end) { benchmark::DoNotOptimize(begin + end); });
    }
}
BENCHMARK(WorkersEmptyBatch)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Spins for about that long, as a range of real work would take.
void Work(std::chrono::microseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) {
    }
}

/// A batch once a millisecond, as at 1000 frames a second, so that the threads have gone to sleep in between: empty
/// in a few ranges and in many, then 32 ranges of 1 µs, 64 of 3 µs and 2 of 100 µs. "caller" is the processor time of
/// the calling thread in each batch.
void WorkersBatchAfterSleep(benchmark::State& state) {
    Workers workers(static_cast<int>(state.range(0)));
    const auto ranges = static_cast<std::size_t>(state.range(1));
    const auto length = std::chrono::microseconds(state.range(2));
    double callerSeconds = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = std::chrono::steady_clock::now();
        const double callerStart = ThreadSeconds();
        workers.Run(ranges, 1, [length](std::size_t, std::size_t) { Work(length); });
        callerSeconds += ThreadSeconds() - callerStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["caller"] = benchmark::Counter(callerSeconds * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(WorkersBatchAfterSleep)
    ->ArgNames({"threads", "ranges", "us"})
    ->Args({4, 5, 0})
    ->Args({0, 64, 0})
    ->Args({4, 64, 0})
    ->Args({0, 32, 1})
    ->Args({4, 32, 1})
    ->Args({0, 64, 3})
    ->Args({4, 64, 3})
    ->Args({0, 2, 100})
    ->Args({4, 2, 100})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace
} // namespace Qel
