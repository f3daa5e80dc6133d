#include <chrono>

#include <benchmark/benchmark.h>

#include "client/analytics/analytics_client.h"
#include "client/analytics/battle_performance.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Client {
namespace {

/// Takes the battle's reports and sends them nowhere.
struct Unsent final : Analytics::Client::IAnalyticsEventsStorage {
    void AddEvent(const Analytics::Client::AnalyticsEvent&) override {}
    void Flush() override {}
};

struct MeasuredSystem final : ISystem {};

/// A deep profile of a client pipeline of 200 systems, 60 frames a second, with the report of each 30 s: what the
/// measuring costs a frame, and its share of a frame at 60 frames a second.
void TrackPerformance(benchmark::State& state) {
    constexpr int SystemsCount = 200;
    constexpr float FrameSeconds = 1.0F / 60;
    Contexts contexts;
    contexts.server().SetGame({.id = GameId("game"), .map = "Suburb"});
    Analytics::Client::AnalyticsClient client(std::make_shared<Unsent>());
    PerformanceService service(contexts, std::make_shared<AnalyticsPerformanceStorage>(client));
    TimeService time;
    FrameTimings timings;
    PerformanceModule module(service, time, timings, {.deepProfile = true, .reportPeriod = 30});
    std::vector<Symbol> systems;
    for (int i = 0; i < SystemsCount; ++i) {
        systems.push_back(Symbol::ValueOf(Format("Bench.MeasuredSystem{0}", i)));
    }
    MeasuredSystem system;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        time.Advance(FrameSeconds);
        module.StartFrame();
        for (const Symbol name : systems) {
            module.Start(name, system).Finish(true);
        }
        module.FinishFrame();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["percent_of_frame"] =
        100 * spent.count() / static_cast<double>(state.iterations()) / static_cast<double>(FrameSeconds);
}
// Two reports' worth of frames.
BENCHMARK(TrackPerformance)->Iterations(2 * 30 * 60)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Qel::Lumo::Client
