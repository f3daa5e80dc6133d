/*
 * Checks the figures of the benchmark modules without a window: the frame rate, the wording of
 * memory sizes, the search for character roots, vertex counts and the text of the overlay. The
 * frame rate tests feed a module by hand with Init and then Execute, while the others place
 * objects and a module in a scene described as text. As nothing is drawn here, the renderer's
 * figures are expected to be zero.
 */
#include <gtest/gtest.h>

#include "client/battle/camera_render/camera_content.h"
#include "client/battle/camera_render/scene_benchmark.h"
#include "platform/graphics/mesh.h"
#include "platform/support/stage.h"

namespace Qel::Lumo::Client {
namespace {

// The period closes once its time is reached, and its rate is rounded half to even.
TEST(BenchmarkFrameRate, ClosesEachPeriodWithTheRoundedRate) {
    const struct {
        int frames;
        float seconds;
        int fps;
    } cases[] = {{90, 1.5F, 60}, {61, 1.02F, 60}, {3, 1.2F, 2}};
    for (const auto& [frames, seconds, fps] : cases) {
        FpsBenchmarkModule module;
        module.Init();
        for (int frame = 0; frame < frames; ++frame) {
            // All but the last frame take no time, so the period closes on the last one with every
            // frame counted. 61 frames in 1.02 s are 59.8 and give 60, and 3 in 1.2 s are 2.5 and
            // give 2, the even neighbour.
            module.Execute(frame + 1 < frames ? 0 : seconds);
        }
        EXPECT_EQ(module.Fps(), fps) << frames << " in " << seconds;
        EXPECT_EQ(module.GetPureInfo(), ToText(fps) + ";");
    }
}

TEST(BenchmarkTriangleCount, FormatsBytesAsBytesKilobytesOrMegabytes) {
    // The unit changes at exactly 1024 and 1048576. Megabytes are the largest unit, so 1073741824
    // bytes stay 1,024.00 MB, with a comma for the thousands.
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0 bytes"},    {1023, "1023 bytes"}, {1024, "1.00 KB"},
        {1536, "1.50 KB"}, {1048576, "1.00 MB"}, {1073741824, "1,024.00 MB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(TriangleCountBenchmarkModule::FormatBytes(bytes), text) << bytes;
    }
}

class TriangleCount : public Testing::Stage {
protected:
    TriangleCount() { AddCameraContent(assets.Types()); }

    TriangleCountBenchmarkModule& Module(bool hasWorkPeriod) {
        return Show(Format("TriangleCountBenchmarkModule: {{hasWorkPeriod: {0}, duration: 2}}",
                           hasWorkPeriod ? "true" : "false"))
            .Get<TriangleCountBenchmarkModule>();
    }
};

// A character's root is taken whole; what lies below it on the same layer is not taken again.
TEST_F(TriangleCount, FindsTheCharactersRootsAndCountsTheVerticesOfTheirMeshes) {
    Show(R"(children:
  - name: Robot
    layer: 8
    children:
      - {name: Arm, layer: 8, Mesh: {shape: box}}
      - {name: Head, Mesh: {shape: sphere, mirror: true}}
  - {name: Crate, Mesh: {shape: box}}
  - name: Yard
    children: [{name: Drone, layer: 8, Mesh: {shape: capsule}}])");
    TriangleCountBenchmarkModule& module = Module(false);
    std::vector<std::string> names;
    // Arm is left out because Robot above it is already taken, while Drone is found although its
    // parent Yard is on another layer.
    for (const SceneObject* root : module.GetAllRootsWithLayer(8)) {
        names.push_back(root->Name());
    }
    EXPECT_THAT(names, testing::UnorderedElementsAre("Robot", "Drone"));

    const auto& head = Part<Mesh>("Head");
    // A mirrored mesh counts its vertices twice, once for each half.
    EXPECT_EQ(TriangleCountBenchmarkModule::GetVertexCount(head), 2 * PrimitiveVertexCount(Primitive::Sphere));
    EXPECT_EQ(TriangleCountBenchmarkModule::GetVertexCount(Part<Mesh>("Arm")), PrimitiveVertexCount(Primitive::Box));
}

TEST_F(TriangleCount, ARendererWithNoMeshReportsItAndCountsNothing) {
    const auto& line = Show("{name: Tracer, Line: {points: [[0, 0, 0], [0, 0, 5]]}}").Get<Renderable>();
    EXPECT_EQ(TriangleCountBenchmarkModule::GetVertexCount(line), 0);
    EXPECT_EQ(log.TakeErrors("Can't find mesh in Tracer"), 1);
}

// Headless there is nothing to record, and without a work period nothing is measured at all.
TEST_F(TriangleCount, WithoutAWorkPeriodOrARendererTheFiguresStayZero) {
    Show("{name: Crate, Mesh: {shape: box}}");
    for (const bool hasWorkPeriod : {false, true}) {
        TriangleCountBenchmarkModule& module = Module(hasWorkPeriod);
        module.Init();
        // 150 frames of 0.02 s make 3 s, more than the duration of 2.
        for (int frame = 0; frame < 150; ++frame) {
            world.Tick(0.02F);
            module.Execute(0.02F);
        }
        EXPECT_EQ(module.GetPureInfo(), "0;0;0;0;0;0;0;0 / 0 bytes;0;0 / 0 bytes;0 / 0 bytes;0 / 0 bytes;")
            << hasWorkPeriod;
        std::string text;
        module.GetInfoTo(text);
        EXPECT_THAT(text, testing::HasSubstr("\n<b>Frame Stat:</b>\nModels count: 0\nBatches: 0\n"));
        // The title and the figures form the columns of one table, so a figure added to one needs
        // its counterpart in the other.
        EXPECT_EQ(std::ranges::count(module.GetTitle(), ';'), std::ranges::count(module.GetPureInfo(), ';'));
    }
}

} // namespace
} // namespace Qel::Lumo::Client
