/*
 * Plays the shipped effects bench frame by frame without a renderer and checks its report, its
 * frame-rate graph and its ending. The fixture feeds the same processor time ahead of each tick,
 * so the measured numbers are known beforehand: 4 ms a frame comes out as 4,000,000 in a unit's
 * results and as 4 in the report. The bench goes through its list of effects, stops, writes the
 * report and then asks the application to quit, and the tests wait for either of the last two
 * stages.
 */
#include <fstream>

#include "base/files.h"
#include "client/app/game_content.h"
#include "client/app/vfx_tester.h"
#include "client/battle/camera_render/fps_counter_graph.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/frame_timings.h"
#include "platform/ui/label.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

// The sides expected here are even. A root of 2 stays 2, but 9 gives 4 and not 3, 25 gives 6 and
// not 5, and 10, with a root of about 3.16, gives 4.
TEST(VfxTestGrid, IsTheSquareRootRoundedUp) {
    const std::pair<int, int> cases[] = {{4, 2}, {9, 4}, {10, 4}, {25, 6}, {0, 0}};
    for (const auto& [count, side] : cases) {
        EXPECT_EQ(VfxTestUnit::GridSide(count), side) << count;
    }
}

/// The shipped bench scene, with frames of a tenth of a second that took 4 ms on the processor.
class VfxBench : public testing::Test {
protected:
    VfxBench() {
        assets.LoadScene("VfxTester");
        tester = world.FindFirst<VfxTester>();
    }

    void Frame() {
        // Set before the tick, so that whatever reads the timings during this frame finds the 4
        // ms.
        world.Get<FrameTimings>().SetCpuFrameTime(4);
        world.Tick(Step);
    }

    /// Until the tester has stopped and asked to quit.
    bool RunToEnd() {
        // The bound, 1000 simulated seconds, turns a bench that does not end into a failed test
        // instead of a hang.
        for (int frame = 0; frame < 10000 && !world.Get<ApplicationLifetime>().IsQuitRequested(); ++frame) {
            Frame();
        }
        return world.Get<ApplicationLifetime>().IsQuitRequested();
    }

    static constexpr float Step = 0.1F;

    Testing::LogGuard log;
    TemporaryFolder reports;
    SceneWorld world;
    // Declared after the world because its initialiser installs the assets there, and members are
    // built in the order of their declaration.
    Assets& assets = Assets::Install(world, Files::ContentFolder(), GameContent());
    VfxTester* tester = nullptr;
};

TEST_F(VfxBench, PlaysEveryEffectOfItsListAndStopsWithAReport) {
    ASSERT_NE(tester, nullptr);
    tester->SetLogFolder(reports.Path());
    std::set<std::string> played;
    for (int frame = 0; frame < 10000 && !tester->IsStopped(); ++frame) {
        Frame();
        // A unit may be running before it has made its copies; such frames are passed over.
        if (const VfxTestUnit* unit = tester->Running(); unit != nullptr && !unit->Copies().empty()) {
            EXPECT_EQ(std::ssize(unit->Copies()), unit->testCount);
            played.insert(unit->go.path);
        }
    }
    ASSERT_TRUE(tester->IsStopped());
    // A set counts an effect once however many frames it ran, so equal sizes mean that each unit
    // was played and that no two share a path.
    EXPECT_EQ(played.size(), tester->TestUnits().size());
    for (const VfxTestUnit& unit : tester->TestUnits()) {
        EXPECT_EQ(unit.CreateData().GetResult().cpu, 4'000'000) << "the frame that made the copies, kept apart";
        EXPECT_EQ(unit.UpdateData().GetResult().cpu, 4'000'000);
    }
    // Keeps the test from passing on a list that has come out empty or nearly so.
    EXPECT_GT(played.size(), 20U);
    ASSERT_TRUE(RunToEnd());

    const auto files = std::vector(std::filesystem::directory_iterator(reports.Path()), {});
    ASSERT_EQ(files.size(), 1U);
    EXPECT_TRUE(files[0].path().filename().string().starts_with("vfx_"));
    std::ifstream report(files[0].path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(report, line);) {
        lines.push_back(line);
    }
    // Two lines more than there are units: the header and the empty level, measured for
    // comparison.
    ASSERT_EQ(lines.size(), tester->TestUnits().size() + 2);
    EXPECT_EQ(lines[0], "Name;Test count;Particle system count;CPU;Self CPU;GPU;Self GPU;Disabled object count");
    EXPECT_EQ(lines[1], "EmptyLevel;0;0;4;4;0;0;0");
    EXPECT_TRUE(lines[2].starts_with(tester->TestUnits()[0].Name() + ";9;")) << lines[2];
    EXPECT_TRUE(log.Contains("Log was saved in "));
}

// Frames of a tenth of a second: the counter reads 10, and a bar a second grows on the graph.
TEST_F(VfxBench, ShowsTheFrameRateAndItsGraph) {
    const auto* graph = world.FindFirst<FPSCounterGraph>();
    ASSERT_NE(graph, nullptr);
    // 35 frames make 3.5 seconds, which gives three bars; the half second over keeps the count
    // clear of rounding.
    for (int frame = 0; frame < 35; ++frame) {
        Frame();
    }
    EXPECT_EQ(graph->Summary(), (std::array<int, 3>{10, 10, 10}));
    EXPECT_EQ(graph->VisibleBars(), 3);
    const auto& gpu = graph->Object().FindDescendant("Counter/GpuTimeText")->Get<Label>();
    EXPECT_EQ(gpu.Text(), "GPU -") << "nothing draws here";
    world.Get<FrameTimings>().SetGpuFrameTime(12.34);
    Frame();
    EXPECT_EQ(gpu.Text(), "GPU 12.3 ms");
    EXPECT_EQ(world.Get<ApplicationLifetime>().targetFrameRate, 60) << "the bench sets it after the graph";

    // F1 hides the readout and its graph together, and shows them again.
    const auto shown = [&] {
        return std::pair{graph->Object().FindDescendant("Counter")->IsActive(),
                         graph->Object().FindDescendant("Graph")->IsActive()};
    };
    // Each pass presses and releases the key with a frame after both, so that the second pass
    // counts as a new press.
    for (const bool isShown : {false, true}) {
        world.Get<Input>().FeedKey(KeyCode::F1, true);
        Frame();
        world.Get<Input>().FeedKey(KeyCode::F1, false);
        Frame();
        EXPECT_EQ(shown(), std::pair(isShown, isShown));
    }
}

// A report that cannot be written is logged, and the bench quits all the same.
TEST_F(VfxBench, AReportThatCannotBeWrittenEndsTheTestToo) {
    // A plain file stands where the folder should be, so no report can be created beneath it.
    const std::filesystem::path blocked = reports.Path() / "file";
    Files::WriteAtomically(blocked, "not a folder");
    tester->SetLogFolder(blocked);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(log.TakeErrors("The effects' report could not be written"), 1);
}

} // namespace
} // namespace Qel::Lumo::Client
