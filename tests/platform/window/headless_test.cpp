/*
 * Checks that the UI lies in the same places and takes the pointer in the same way with and
 * without a window. One function writes down both as text for either setup, and the two texts must
 * be identical, including the order of the elements.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

/// Lays out the UI showcase, then writes down where every element lies and which one takes the pointer at each point
/// of a grid.
std::string Survey(bool windowed) {
    SceneWorld world;
    Assets& assets = Assets::Install(world, Files::ContentFolder(), PlatformContent());
    std::optional<Display> display;
    if (windowed) {
        display.emplace(world, WindowOptions{.width = 1280, .height = 720, .hidden = true});
        // The window gets a frame before the content is created; without a window the same size is
        // set by hand.
        display->BeginFrame(0.02F);
    } else {
        world.Get<Screen>().SetMode({1280, 720});
    }
    assets.Instantiate("Showcase/Ui");
    world.Tick(0.02F);
    UiSystem& ui = world.Get<UiSystem>();
    ui.UpdateLayout();

    std::string survey;
    for (const RectTransform* rect : world.FindAll<RectTransform>()) {
        survey += rect->Object().Name();
        for (const Vector3 corner : rect->WorldCorners()) {
            // One decimal keeps tiny rounding differences out of the comparison.
            survey += Format(" {0:F1},{1:F1}", corner.x, corner.y);
        }
        survey += '\n';
    }
    for (int y = 10; y < 720; y += 20) {
        for (int x = 10; x < 1280; x += 20) {
            const RectTransform* hit = ui.HitTest({static_cast<float>(x), static_cast<float>(y)});
            survey += hit != nullptr ? hit->Object().Name() : "-";
            survey += ' ';
        }
        survey += '\n';
    }
    return survey;
}

TEST(Headless, LayoutAndThePointerGoAsInAWindow) {
    // SDL reads this when the display is created, so it must be set before the first survey.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string inWindow = Survey(true);
    // The grid accounts for only 36 lines, so this also demands more than 64 elements and rules
    // out two equal but nearly empty surveys.
    EXPECT_GT(std::ranges::count(inWindow, '\n'), 100);
    EXPECT_EQ(Survey(false), inWindow);
}

} // namespace
} // namespace Qel::Platform
