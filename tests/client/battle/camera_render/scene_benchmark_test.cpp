#include <gtest/gtest.h>

#include "client/battle/camera_render/scene_benchmark.h"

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
            module.Execute(frame + 1 < frames ? 0 : seconds);
        }
        EXPECT_EQ(module.Fps(), fps) << frames << " in " << seconds;
        EXPECT_EQ(module.GetPureInfo(), ToText(fps) + ";");
    }
}

} // namespace
} // namespace Qel::Lumo::Client
