#include "client/gui/registry/gui_map.h"
#include "client/support/running_game.h"
#include "platform/render/renderer.h"
#include "platform/support/virtual_desktop.h"

namespace Qel::Lumo::Client {
namespace {

/// A new player's lobby in a window, on a clock that stands still: only the frames' own time goes on, so nothing
/// that a screen shows has a reason to change.
class StillLobby : private Testing::VirtualDesktop, public RunningGame {
protected:
    StillLobby() {
        options.window = WindowOptions{"Lumo", 1280, 720};
        StopTheClock();
    }

    /// Of a second of frames, once the screen has had a second of drawn frames to settle (its first picture is
    /// drawn, then kept, then kept with the UI over it), those that drew anything.
    int FramesDrawn() {
        for (int frame = 0; frame < 60; ++frame) {
            game->Frame(FrameSeconds);
        }
        int drawn = 0;
        for (int frame = 0; frame < 60; ++frame) {
            game->Frame(FrameSeconds);
            drawn += World().Get<Renderer>().Stats().drawCalls > 0 ? 1 : 0;
        }
        return drawn;
    }
};

// The calendars that open at the lobby's entry lie over the hall as the main screen frames it; from the world's origin
// the camera stood on the floor, under which the sky showed, and its drifting clouds drew the picture anew each frame.
TEST_F(StillLobby, TheCalendarsAtTheEntryAndTheMainScreenDrawNothingWhileNothingChanges) {
    Start();
    ASSERT_TRUE(RunToLobbyState("WeeklyCalendarState"));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }));
    EXPECT_EQ(FramesDrawn(), 0) << "the calendars";

    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    EXPECT_EQ(FramesDrawn(), 0) << "the main screen";
}

} // namespace
} // namespace Qel::Lumo::Client
