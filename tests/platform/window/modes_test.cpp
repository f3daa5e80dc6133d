/*
 * Requests one display mode after another and checks that the picture is laid out for the size
 * that the window really has. The real size is read from the desktop and not from the display
 * under test. All steps share one window, so each starts from the state that the step before left
 * behind.
 */
#include <chrono>

#include "platform/support/stage.h"
#include "platform/support/virtual_desktop.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

/// A 4K display, bare or run by a window manager.
class Modes : public Testing::Stage, public testing::WithParamInterface<bool> {
protected:
    /// Frames until the window has settled in the size that the picture is laid out for, or 10 s have passed.
    Testing::WindowGeometry Settle(DisplayMode request) {
        world.Get<Screen>().RequestMode(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Testing::WindowGeometry real;
        int steady = 0;
        // Resizing can take several frames, so the size must stay the same for five comparisons in
        // a row; any change starts the count again. The position is not compared. After the
        // deadline the last geometry seen is returned, and the caller's checks decide.
        do {
            display.BeginFrame(0.02F);
            display.Present();
            const Testing::WindowGeometry seen = Testing::WindowGeometry::Of("Probe");
            steady = seen.width == real.width && seen.height == real.height ? steady + 1 : 0;
            real = seen;
        } while (steady < 5 && std::chrono::steady_clock::now() < deadline);
        return real;
    }

    Vector2 Drawn() { return world.Get<Screen>().Size(); }

    // The parameter says whether a window manager runs, and the desktop has to be up before the
    // display opens its window.
    Testing::VirtualDesktop desktop{"3840x2160", GetParam()};
    Display display{world, {"Probe", 1280, 720}};
};

TEST_P(Modes, ThePictureIsLaidOutForTheWindowThatShowsAndFullScreenCoversTheDisplay) {
    struct Case {
        DisplayMode request;
        DisplayMode window;
    };
    // Full screen covers the whole display whatever size was asked for, so 1280 by 720 becomes
    // 3840 by 2160. The last step then checks the way back to a window.
    const auto cases = std::to_array<Case>({
        {{3840, 2160, true}, {3840, 2160, true}},
        {{1280, 720, false}, {1280, 720, false}},
        {{1920, 1080, false}, {1920, 1080, false}},
        {{1280, 720, true}, {3840, 2160, true}},
        {{2560, 1440, false}, {2560, 1440, false}},
    });
    for (const Case& step : cases) {
        const Testing::WindowGeometry real = Settle(step.request);
        const std::string request =
            Format("{0}x{1} full screen {2}", step.request.width, step.request.height, step.request.fullScreen);
        EXPECT_EQ(Drawn(), (Vector2{static_cast<float>(real.width), static_cast<float>(real.height)})) << request;
        EXPECT_EQ(display.GetWindow().Mode(), step.window) << request;
        EXPECT_TRUE(real.LiesOn(3840, 2160))
            << request << ": the window lies off the display at " << real.x << "," << real.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, Modes, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAWindowManager" : "Bare"; });

} // namespace
} // namespace Qel::Platform
