/*
 * Runs the UI in a real window on a virtual desktop and operates it from outside with xdotool.
 * Each step sends a command and then runs frames until a condition holds, since the events reach
 * the window some time after the command has returned.
 */
#include <chrono>
#include <cstdlib>

#include "platform/support/stage.h"
#include "platform/support/virtual_desktop.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/ui_system.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

class Desktop : public Testing::Stage {
protected:
    /// Runs an xdotool command on the window, then frames until its effect is seen.
    bool Does(const std::string& command, const std::function<bool()>& arrived) {
        EXPECT_EQ(std::system(("xdotool search --sync --name Probe " + command).c_str()), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // At least one frame is run even if the condition already holds. The condition is asked
        // again after the loop, so it must be free of side effects.
        do {
            display.BeginFrame(0.02F);
            world.Tick(0.02F);
            display.Present();
        } while (!arrived() && std::chrono::steady_clock::now() < deadline);
        return arrived();
    }

    // The desktop must exist before the display opens a window on it.
    Testing::VirtualDesktop desktop;
    Display display{world, {"Probe", 400, 300}};
};

TEST_F(Desktop, ClicksTypingAndResizingArriveThroughARealWindow) {
    Show(R"(Canvas: {}
children:
  - {use: UI/Kit/Button, name: Go, Rect: {size: 0, span: [0, 0.5, 1, 1]}}
  - {use: UI/Kit/InputField, name: Field, Rect: {size: 0, span: [0, 0, 1, 0.5]}})");
    int clicks = 0;
    std::string submitted;
    Part<Button>("Go").Clicked.Add([&] { ++clicks; });
    Part<InputField>("Field").Submitted.Add([&](const std::string& text) { submitted = text; });

    ASSERT_TRUE(Does("windowfocus --sync", [&] { return display.GetWindow().HasFocus(); }));
    // xdotool counts y from the top of the 300 pixels, so 60 falls on the button in the upper half
    // and 240 on the field below.
    EXPECT_TRUE(Does("mousemove --window %1 200 60 click 1", [&] { return clicks == 1; }));
    EXPECT_TRUE(Does("mousemove --window %1 200 240 click 1",
                     [&] { return world.Get<UiSystem>().Focus() == world.FindObject("Field"); }));
    ASSERT_EQ(std::system("xdotool type 'Lumo 42'"), 0);
    // The keys were sent without naming a window, so they go to the focused one. Asking for its
    // name changes nothing and only serves to run frames until the text has arrived.
    EXPECT_TRUE(Does("getwindowname", [&] { return Part<InputField>("Field").Text() == "Lumo 42"; }));
    ASSERT_EQ(std::system("xdotool key BackSpace Return"), 0);
    EXPECT_TRUE(Does("getwindowname", [&] { return submitted == "Lumo 4"; }));
    EXPECT_TRUE(Does("windowsize %1 640 360", [&] { return world.Get<Screen>().Size() == Vector2{640, 360}; }));
}

} // namespace
} // namespace Qel::Platform
