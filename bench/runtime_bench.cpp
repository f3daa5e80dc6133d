/*
 * Measures a frame in which 500 routines, spread over 300 owners, all wait, and counts the
 * allocations made by the update alone.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "client/core/errors/error_handler.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/routines/time_provider_manual.h"

namespace Qel::Lumo::Client {
namespace {

// A frame adds 0.02 s, so the wait does not end during a run.
Routine WaitForever() {
    co_yield RoutineSystemWaitForSeconds(1e9);
}

void RuntimeFrameOf500WaitingRoutines(benchmark::State& state) {
    TimeProviderManual time;
    ErrorHandler errors;
    RoutineManager routines{&time};
    ProcessAggregatorsFactory factory{errors, routines};
    std::vector<std::unique_ptr<IProcessAggregator>> owners(300);
    std::ranges::generate(owners, [&] { return factory.Create(); });
    // The first 200 owners get two routines, the other 100 one.
    for (std::size_t i = 0; i < 500; ++i) {
        owners[i % owners.size()]->Register(WaitForever());
    }
    // One update goes unmeasured, to keep first-time work out of the count.
    time.Update(0.02F);

    std::int64_t allocations = 0;
    for (auto _ : state) {
        const std::int64_t before = Bench::Allocations();
        time.Update(0.02F);
        allocations += Bench::Allocations() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(RuntimeFrameOf500WaitingRoutines)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Qel::Lumo::Client
