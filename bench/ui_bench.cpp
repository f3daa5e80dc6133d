/*
 * Measures the layout and drawing of a table of labels in four situations: newly built, resized,
 * unchanged and drawn again. Each benchmark has a world of its own, which BuildTable fills and
 * draws once before the timing starts. The layout benchmarks also report what UpdateLayout returns
 * as "visited", which tells how much of the tree a pass went through.
 */
#include <benchmark/benchmark.h>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_groups.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

/// A table of 50 rows with nine labels each: 500 elements below the canvas, not yet laid out.
SceneObject& AddTable(SceneWorld& world) {
    SceneObject& canvas = world.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<ColumnLayout>();
    for (int row = 0; row < 50; ++row) {
        SceneObject& line = canvas.AddChild("Row");
        line.Add<Image>();
        line.Add<RowLayout>().SetChildAlignment(Alignment::Center);
        for (int column = 0; column < 9; ++column) {
            Label& label = line.AddChild("Cell").Add<Label>();
            label.SetFontSize(16);
            label.SetText(Format("Player {0}", row * 9 + column));
        }
    }
    return canvas;
}

// Installs the assets before the table is made, and draws once, so that first-time work stays out
// of the measurements.
UiSystem& BuildTable(SceneWorld& world) {
    Assets::Install(world, Files::ContentFolder(), {});
    AddTable(world);
    world.Get<UiSystem>().Draw();
    return world.Get<UiSystem>();
}

/// The first layout of a screen, which measures and places every element.
void UiLayoutOf500NewElements(benchmark::State& state) {
    SceneWorld world;
    UiSystem& ui = BuildTable(world);
    SceneObject* table = world.FindObject("Canvas");
    for (auto _ : state) {
        state.PauseTiming();
        // The old table goes before the new one comes, so the world holds one at a time. Neither
        // step is timed.
        table->DestroyNow();
        table = &AddTable(world);
        state.ResumeTiming();
        state.counters["visited"] = ui.UpdateLayout();
    }
}
BENCHMARK(UiLayoutOf500NewElements)->Unit(benchmark::kMillisecond);

/// Resizing the window makes every element move.
void UiLayoutOf500Elements(benchmark::State& state) {
    SceneWorld world;
    UiSystem& ui = BuildTable(world);
    int frame = 0;
    for (auto _ : state) {
        // The width alternates between 2000 in odd frames and 1600 in even ones, so that each pass
        // finds a new size.
        world.Get<Screen>().SetMode({1600 + ++frame % 2 * 400, 1080});
        state.counters["visited"] = ui.UpdateLayout();
    }
}
BENCHMARK(UiLayoutOf500Elements)->Unit(benchmark::kMillisecond);

void UiLayoutWhenNothingChanged(benchmark::State& state) {
    SceneWorld world;
    UiSystem& ui = BuildTable(world);
    int visited = 0;
    for (auto _ : state) {
        // Summed over all iterations, unlike above, so that a single pass that visits something
        // shows.
        visited += ui.UpdateLayout();
    }
    state.counters["visited"] = visited;
}
BENCHMARK(UiLayoutWhenNothingChanged);

void UiDrawListOf500Elements(benchmark::State& state) {
    SceneWorld world;
    UiSystem& ui = BuildTable(world);
    for (auto _ : state) {
        // Using the size of the index list keeps the compiler from dropping the result.
        benchmark::DoNotOptimize(ui.Draw().indices.size());
    }
}
BENCHMARK(UiDrawListOf500Elements)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Qel::Platform
