/*
 * Times whole frames of a map, from the world's tick to the picture read back. DrawMap builds a
 * world with a hidden display, a camera, robots and effects, then runs frames untimed until the
 * effects have played, and times the same step after that. The registrations at the end choose the
 * map and the quality.
 */
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "base/files.h"
#include "client/app/game_content.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

/// Whole frames of a map at 1280x720, seen along its length over twelve robots and some effects. Reading the picture
/// back waits for it.
void DrawMap(benchmark::State& state, const char* map, QualityLevel quality) {
    // Must be set before the display is made, since SDL picks its video driver when video starts.
    // The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SceneWorld world;
    Assets& assets = Assets::Install(world, Files::ContentFolder(), Lumo::Client::GameContent());
    Display display(world, {.hidden = true});
    world.Get<RenderQuality>() = RenderQuality::Of(quality);
    assets.LoadScene(map);
    SceneObject& eye = world.Create("Eye");
    eye.SetPositionAndRotation({0, 8, -100}, Quaternion::Euler(6, 0, 0));
    eye.Add<Camera>().priority = 1;
    const std::vector<std::string> robots = assets.List("Characters");
    for (std::size_t i = 0; i < 12; ++i) {
        SceneObject& robot = assets.Instantiate(robots[i % robots.size()]);
        // Four columns 7 apart and three rows 10 apart: robot 0 stands at x -10, z -87 and robot
        // 11 at x 11, z -67, all ahead of the eye at z -100. The row relies on whole-number
        // division before the cast.
        robot.SetPosition({static_cast<float>(i % 4) * 7 - 10, 0, static_cast<float>(i / 4) * 10 - 87});
        assets.Instantiate("Effects/Thruster", &robot);
    }
    const auto frame = [&] {
        // Each frame moves time by a twentieth of a second, so the warm-up to half a second takes
        // about ten.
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
    // Both counters describe the last frame alone.
    state.counters["draw_calls"] = world.Get<Renderer>().Stats().drawCalls;
    state.counters["pieces"] = static_cast<double>(world.Get<Renderer>().Stats().pieces);
}

void InWallTime(benchmark::internal::Benchmark* benchmark) {
    // Real time includes waiting for the picture, which the thread's own processor time would
    // miss; the processor time reported covers every thread of the process.
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(20);
}

BENCHMARK_CAPTURE(DrawMap, terminal_low, "VezavidTerminal", QualityLevel::Low)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawMap, suburb_low, "Suburb", QualityLevel::Low)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawMap, terminal_medium, "VezavidTerminal", QualityLevel::Medium)->Apply(InWallTime);
BENCHMARK_CAPTURE(DrawMap, terminal_high, "VezavidTerminal", QualityLevel::High)->Apply(InWallTime);

} // namespace
} // namespace Qel::Platform
