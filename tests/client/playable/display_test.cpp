#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/screen_settings_state.h"
#include "client/lobby/main/settings_screen.h"
#include "client/support/running_game.h"
#include "platform/input/screen.h"
#include "platform/support/virtual_desktop.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/window/display.h"

namespace Qel::Lumo::Client {
namespace {

/// A new player's game in a real window on a 4K display, bare or run by a window manager; each click is the X
/// server's, at the place where the window shows the control.
class OnA4KDisplay : private Testing::VirtualDesktop, public RunningGame, public testing::WithParamInterface<bool> {
protected:
    OnA4KDisplay() : VirtualDesktop("3840x2160", GetParam()) {
        options.window = WindowOptions{"Lumo", 1280, 720};
        waitsForPeers = true;
    }

    Platform::Screen& Screen() { return World().Get<Platform::Screen>(); }
    Testing::WindowGeometry Real() const { return Testing::WindowGeometry::Of("Lumo"); }

    /// Whether the picture is laid out for the window that shows, once that has settled.
    bool LaidOutForTheWindow() {
        return RunUntil(
            [&] {
                const Testing::WindowGeometry real = Real();
                return !Screen().HasRequest() && real.width == Screen().Width() && real.height == Screen().Height();
            },
            10);
    }

    void Press(std::string_view view, SceneObject& object) {
        RunFor(0.5F);
        game->Frame(FrameSeconds);
        const Vector2 point = Testing::UiDriver::CenterOf(object);
        ASSERT_TRUE(point.x >= 0 && point.y >= 0 && point.x < Screen().Width() && point.y < Screen().Height())
            << view << " lies outside the window";
        ASSERT_EQ(std::system(Format("xdotool search --name Lumo windowfocus --sync mousemove --window %1 {0} {1} "
                                     "click 1",
                                     RoundToInt(point.x), Screen().Height() - RoundToInt(point.y))
                                  .c_str()),
                  0);
        RunFor(0.5F);
    }

    void PressFullScreen() {
        ASSERT_NO_FATAL_FAILURE(
            Press(GuiMap::SettingsScreen,
                  *View(GuiMap::SettingsScreen)->FindDescendant("FullScreen")->FindDescendant("Switch")));
    }

    std::string Named() {
        const auto& dropdown = *View(GuiMap::SettingsScreen)->FindDescendant("Resolution")->FindDescendant("Dropdown");
        const Dropdown& control = *dropdown.Find<Dropdown>();
        return control.Options().at(static_cast<std::size_t>(control.Value()));
    }

    std::string ScreenText() { return Format("{0}x{1}", Screen().Width(), Screen().Height()); }

    /// Picks it in the dropdown, and keeps it with the question's own button.
    void ChooseAndKeep(Resolution resolution) {
        auto& dropdown = *View(GuiMap::SettingsScreen)->FindDescendant("Resolution")->FindDescendant("Dropdown");
        const auto& options = dropdown.Find<Dropdown>()->Options();
        const auto found = std::ranges::find(options, SettingsScreenTexts::ResolutionText(resolution));
        ASSERT_NE(found, options.end());
        dropdown.Find<Dropdown>()->SetValue(static_cast<int>(found - options.begin()));
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) != nullptr; }));
        ASSERT_TRUE(LaidOutForTheWindow());
        ASSERT_NO_FATAL_FAILURE(
            Press(GuiMap::SettingsConfirmScreen, *View(GuiMap::SettingsConfirmScreen)->FindDescendant("Keep")));
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) == nullptr; }));
    }
};

TEST_P(OnA4KDisplay, ANewPlayerStartsFullScreenAndNoChangeOfResolutionCropsTheLobby) {
    Start();
    ASSERT_TRUE(LaidOutForTheWindow());
    EXPECT_EQ(Real().width, 3840) << "a new player's first start fills the display";
    EXPECT_EQ(Real().height, 2160);
    EXPECT_TRUE(Screen().IsFullScreen());

    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    ASSERT_NO_FATAL_FAILURE(Press(GuiMap::MainScreen, *View(GuiMap::MainScreen)->FindDescendant("Settings")));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsScreen) != nullptr; }));
    RunFor(0.5F);
    EXPECT_EQ(Named(), "3840x2160");

    // Full screen whatever size is chosen: the window stays on the whole display, and the question is in reach.
    ASSERT_NO_FATAL_FAILURE(ChooseAndKeep({1280, 720}));
    EXPECT_EQ(Screen().Width(), 3840);
    EXPECT_EQ(Named(), "3840x2160");

    // Leaving full screen at the display's size, the window takes what the display has room for with its frame.
    PressFullScreen();
    ASSERT_TRUE(LaidOutForTheWindow());
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_TRUE(Real().LiesOn(3840, 2160)) << "the window and its frame fall past the display's edge";
    ASSERT_NO_FATAL_FAILURE(ChooseAndKeep({1920, 1080}));
    EXPECT_EQ(Screen().Width(), 1920);
    EXPECT_TRUE(Real().LiesOn(3840, 2160));
    EXPECT_EQ(Service<ManagerPlayerSettings>().ScreenResolution(), (Resolution{1920, 1080}));

    PressFullScreen();
    ASSERT_TRUE(LaidOutForTheWindow());
    RunFor(0.5F);
    EXPECT_EQ(Screen().Width(), 3840) << "full screen covers the display";
    EXPECT_EQ(Named(), ScreenText()) << "the settings name the size that full screen has";
    EXPECT_EQ(View(GuiMap::SettingsConfirmScreen), nullptr) << "a click on full screen asks nothing";
}

// The first picture already has the size that the game goes on with, and a first start keeps the display's as the
// size that the settings' reset returns to.
TEST_P(OnA4KDisplay, TheFirstPictureHasTheSizeThatTheGameKeeps) {
    const auto firstPicture = [&] {
        Launch();
        game->Frame(FrameSeconds);
        return std::pair{Screen().Width(), Screen().Height()};
    };
    EXPECT_EQ(firstPicture(), std::pair(3840, 2160)) << "a new player's";
    EXPECT_TRUE(Screen().IsFullScreen());
    ASSERT_TRUE(LaidOutForTheWindow());
    EXPECT_EQ(Real().width, 3840);
    EXPECT_EQ(Service<ManagerPlayerSettings>().DefaultScreenResolution(), (Resolution{3840, 2160}));

    Service<ManagerPlayerSettings>().SetIsFullScreen(false);
    Service<ManagerPlayerSettings>().SetScreenResolution({1920, 1080});
    EXPECT_EQ(firstPicture(), std::pair(1920, 1080)) << "one who left full screen for a window of 1920 x 1080";
    EXPECT_FALSE(Screen().IsFullScreen());
    ASSERT_TRUE(LaidOutForTheWindow());
    EXPECT_EQ(Real().width, 1920);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnA4KDisplay, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAWindowManager" : "Bare"; });

} // namespace
} // namespace Qel::Lumo::Client
