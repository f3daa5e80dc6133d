#include <cstdlib>

#include <benchmark/benchmark.h>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

/// Whole frames of the showcase yard at 1280x720, with a crowd of robots in it. Reading the picture back waits for it.
void DrawYard(benchmark::State& state, QualityLevel quality, int robots) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SceneWorld world;
    Assets& assets = Assets::Install(world, Files::ContentFolder(), PlatformContent());
    Display display(world, {.hidden = true});
    world.Get<RenderQuality>() = RenderQuality::Of(quality);
    assets.Instantiate("Showcase/World");
    for (int i = 0; i < robots; ++i) {
        assets.Instantiate("Showcase/Walker")
            .SetPosition({static_cast<float>(i % 6 * 6 - 12), 0, static_cast<float>(i / 6 * 6 + 14)});
    }
    const auto frame = [&] {
        world.Tick(0.05F);
        benchmark::DoNotOptimize(display.Photograph());
    };
    // Until every effect has played, frames also compile shaders.
    while (world.Time().now < 0.5F) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["draw_calls"] = world.Get<Renderer>().Stats().drawCalls;
    state.counters["pieces"] = static_cast<double>(world.Get<Renderer>().Stats().pieces);
}

void InWallTime(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(20);
}

BENCHMARK_CAPTURE(DrawYard, low, QualityLevel::Low, 9)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawYard, low_crowd, QualityLevel::Low, 24)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawYard, medium, QualityLevel::Medium, 9)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawYard, high, QualityLevel::High, 9)->Apply(InWallTime);

} // namespace
} // namespace Qel::Platform
