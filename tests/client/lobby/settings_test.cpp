/*
 * Drives a running game client through its settings screen and checks what the player sees, what
 * the platform screen does and what is stored or reported. The fixture starts or launches the
 * game, walks the lobby from the main screen to the settings, and then finds controls by the names
 * of their scene objects. Input takes effect as frames are run, so a test acts, runs the game for
 * a while or until a view comes or goes, and then compares. The resolution tests share one flow: a
 * size picked in the dropdown applies at once, a question counts down, and the size is kept or
 * taken back. One plain test checks the text formats without a game.
 */
#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/screen_settings_state.h"
#include "client/lobby/main/settings_screen.h"
#include "client/support/gui_stage.h"
#include "client/support/running_game.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/services/preferences.h"
#include "platform/services/url_opener.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

/// A desktop with no browser: each link is taken, and given up on a moment later.
struct NoBrowser final : IUrlOpener {
    // Keeps the link and answers whether it has any characters, so a real link counts as taken and
    // an empty one does not.
    bool Open(const std::string& url) override { return !lost.emplace_back(url).empty(); }
    // Hands the list over and leaves it empty, so a link is told of once, however often this is
    // asked.
    std::vector<std::string> TakeUnopened() override { return std::exchange(lost, {}); }

    // Links taken by Open and not yet handed out by TakeUnopened, oldest first.
    std::vector<std::string> lost;
};

// A running game with shortcuts to the settings screen. The accessors look things up anew at each
// call, so they follow the game after a restart or a change of lobby state.
class Settings : public RunningGame {
protected:
    /// From the main screen's settings button.
    void OpenSettings() {
        // A failed assertion ends this helper and not the test that called it. The main screen
        // must come first, as its button is what is clicked.
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(0.3F);
        Click(GuiMap::MainScreen, "Settings");
        ASSERT_TRUE(RunToLobbyState("ScreenSettingsState"));
        // The lobby state can be current before its view exists, so both are waited for.
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsScreen) != nullptr; }));
        RunFor(0.3F);
    }

    // Works only while the settings state is the current one: in another state the cast to a
    // reference throws std::bad_cast.
    ScreenSettingsState& State() { return dynamic_cast<ScreenSettingsState&>(*game->Lobby()->Fsm()->Current()); }
    Platform::Screen& Screen() { return World().Get<Platform::Screen>(); }
    Resolution ScreenSize() { return {Screen().Width(), Screen().Height()}; }
    Preferences& Stored() { return World().Get<Preferences>(); }

    // Walks down from the view one name at a time, each looked up below the one before, so a
    // common name such as "Slider" is found within its own row. "Resolution/Dropdown" is cut at 10
    // into "Resolution" and then, from 11 to 19, "Dropdown"; start becomes 20, past the size of
    // 19, and the walk ends. The view must be open, and a name that is not found stops the walk.
    template <class TControl>
    TControl& Control(std::string_view templatePath, std::string_view path) {
        SceneObject* object = View(templatePath);
        for (std::size_t start = 0; object && start <= path.size();) {
            // Behind the last slash find gives npos, which min turns into the end of the path.
            const std::size_t end = std::min(path.find('/', start), path.size());
            object = object->FindDescendant(path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(object, nullptr) << path;
        return *object->Find<TControl>();
    }

    /// Picks the resolution in the dropdown as the player would.
    void ChooseResolution(Resolution resolution) {
        // Finds the entry by its text, because the dropdown's value is an index into its options
        // and their order depends on the screen's modes.
        auto& dropdown = Control<Dropdown>(GuiMap::SettingsScreen, "Resolution/Dropdown");
        const auto& options = dropdown.Options();
        const auto found = std::ranges::find(options, SettingsScreenTexts::ResolutionText(resolution));
        // Has to come before the index is taken: a size that is not listed would give an index one
        // past the last option.
        ASSERT_NE(found, options.end());
        dropdown.SetValue(static_cast<int>(found - options.begin()));
    }

    // Gives an empty text while the question is not open, so it can be asked in any frame.
    std::string Countdown() {
        SceneObject* dialog = View(GuiMap::SettingsConfirmScreen);
        return dialog ? dialog->FindDescendant("Countdown")->Find<Label>()->Text() : "";
    }
};

TEST_F(Settings, TheLobbyShowsOneSettingsButtonAndItOpensTheSettings) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    // A gear that is drawn: live, and under no faded-out group.
    std::vector<std::string> gears;
    for (const Icon* icon : World().FindAll<Icon>()) {
        const auto groups = icon->Object().FindAllInParents<CanvasGroup>();
        // Only an alpha of exactly 0 in a group above hides the icon; a gear in a half-faded group
        // still counts.
        if (icon->GetSprite().name == "settings" && std::ranges::count(groups, 0, &CanvasGroup::Alpha) == 0) {
            gears.push_back(icon->Object().Parent()->Path());
        }
    }
    ASSERT_THAT(gears, testing::SizeIs(1));
    EXPECT_THAT(gears.front(), testing::HasSubstr("Settings"));
    Click(GuiMap::MainScreen, "Settings");
    EXPECT_TRUE(RunToLobbyState("ScreenSettingsState"));
}

// A button that hands on a link, and Sign in, say on screen when nothing came of them.
TEST_F(Settings, ALinkThatNoBrowserOpensAndASignInWithoutGameServicesAreToldOnScreen) {
    Start();
    World().Provide<IUrlOpener>(std::make_shared<NoBrowser>());
    OpenSettings();
    // Looks the label up at each call, as the test reads two pop-ups, one after the other.
    const auto message = [this] { return Control<Label>(GuiMap::PopUpDialog, "Message").Text(); };
    Click(GuiMap::SettingsScreen, "Gdpr");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_THAT(message(), testing::HasSubstr(Service<GameSettings>().gdprLink));
    Click(GuiMap::PopUpDialog, "Action");
    // The first pop-up must be gone before Sign in is clicked, or the next wait would be met by
    // the old one.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) == nullptr; }));

    Click(GuiMap::SettingsScreen, "SignIn");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_EQ(message(), Service<ILocalizationManager>().GetTranslate("settings_sign_in_unavailable_message"));
}

TEST_F(Settings, AnUnansweredResolutionCountsDownFromTenAndGoesBackAtTenSecondsStoringNothing) {
    Start();
    OpenSettings();
    const Resolution before = ScreenSize();
    // Takes a size that differs from the present one, whatever the test starts with: 1280x720
    // leads to 1920x1080, and any other size to 1280x720.
    const Resolution other = before == Resolution{1280, 720} ? Resolution{1920, 1080} : Resolution{1280, 720};
    ChooseResolution(other);
    ASSERT_NE(State().ConfirmationDialog(), nullptr);
    std::vector<std::string> shown;
    float openFor = 0;
    // The limit of 12 seconds ends the loop if the question never closes; the checks below then
    // fail instead of the test hanging.
    while (State().ConfirmationDialog() && openFor < 12) {
        // The label keeps its text for many frames, so a text is noted only when it differs from
        // the last one noted. Frames without the dialog's view give an empty text and are skipped.
        if (const std::string text = Countdown(); !text.empty() && (shown.empty() || shown.back() != text)) {
            shown.push_back(text);
        }
        RunFor(FrameSeconds);
        openFor += FrameSeconds;
        if (openFor < 0.1F) {
            EXPECT_EQ(ScreenSize(), other) << "the new resolution shows at once";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    // Each second of the routine scheduler may end a frame early.
    EXPECT_NEAR(openFor, 10, 11 * FrameSeconds);
    // One more frame passes between the closing of the question and the check of the size.
    RunFor(FrameSeconds);
    EXPECT_EQ(ScreenSize(), before);
    // Neither the trial size nor the return to the old one may leave a stored value or an event
    // behind.
    EXPECT_FALSE(Stored().HasKey(ManagerPlayerSettings::ScreenResolutionKeyX));
    EXPECT_EQ(State().Screen()->ViewModel().Get<ModelComponentDropdown>("resolutionDropDown").Text.Value(),
              Maybe<std::string>(SettingsScreenTexts::ResolutionText(before)));
    EXPECT_THAT(analytics->Values("settings_changed", "setting"), testing::IsEmpty());
}

// A window whose size the screen has no mode for names its size all the same, after the screen's own.
TEST_F(Settings, AWindowOfASizeWithoutAModeShowsItsSize) {
    // The modes and the window size are set before the settings open, so the dropdown is first
    // filled from them.
    Launch();
    Screen().SetSupportedModes({{.width = 1280, .height = 720}, {.width = 1920, .height = 1080}});
    Screen().RequestMode({.width = 1000, .height = 600});
    OpenSettings();
    ASSERT_EQ(ScreenSize(), (Resolution{1000, 600}));
    const auto& dropdown = Control<Dropdown>(GuiMap::SettingsScreen, "Resolution/Dropdown");
    // The extra size stands last although it is the smallest, so the list is not sorted and the
    // modes keep their indices; index 2 is the window's own.
    EXPECT_EQ(dropdown.Options(), (std::vector<std::string>{"1280x720", "1920x1080", "1000x600"}));
    EXPECT_EQ(dropdown.Value(), 2);
}

// Keeping a size lists the sizes anew, with the same choice: the dropdown still names it, and not the first size.
TEST_F(Settings, AKeptResolutionStaysNamed) {
    Launch();
    Screen().SetSupportedModes(
        {{.width = 1280, .height = 720}, {.width = 1600, .height = 900}, {.width = 1920, .height = 1080}});
    // Starts from another size than the one picked, so that the choice is a change and brings up
    // the question. The one picked is the middle of three, so neither the first nor the last entry
    // can pass for it.
    Screen().RequestMode({.width = 1920, .height = 1080});
    OpenSettings();
    ChooseResolution({1600, 900});
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) != nullptr; }));
    Click(GuiMap::SettingsConfirmScreen, "Keep");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) == nullptr; }));
    RunFor(0.2F);
    ASSERT_EQ(ScreenSize(), (Resolution{1600, 900}));
    const auto& dropdown = Control<Dropdown>(GuiMap::SettingsScreen, "Resolution/Dropdown");
    EXPECT_EQ(dropdown.Options().at(static_cast<std::size_t>(dropdown.Value())), "1600x900");
}

// Full screen grows the window to the display a frame or more after the click, as a window manager may resize it at
// any time: the dropdown then names the size that the window has, and asks nothing.
TEST_F(Settings, AWindowThatChangesSizeByItselfIsNamedWithoutAQuestion) {
    Start();
    OpenSettings();
    EXPECT_TRUE(Service<ManagerPlayerSettings>().IsFullScreen()) << "a new player plays full screen";
    EXPECT_TRUE(Screen().IsFullScreen()) << "from the first start on";
    Screen().SetSupportedModes({{.width = 1280, .height = 720}, {.width = 1920, .height = 1080}});
    // The switch is sought below "FullScreen", so that another row's switch is not clicked. The
    // driver gets a callback that runs the game by one frame.
    Testing::UiDriver(World(), [this] {
        game->Frame(FrameSeconds, false);
    }).Click(*View(GuiMap::SettingsScreen)->FindDescendant("FullScreen")->FindDescendant("Switch"));
    RunFor(0.2F);
    EXPECT_FALSE(Screen().IsFullScreen());
    // Changes the size past the dropdown, as the window manager would, so no question may follow.
    Screen().SetMode({.width = 1000, .height = 600});
    RunFor(0.2F);
    const auto& dropdown = Control<Dropdown>(GuiMap::SettingsScreen, "Resolution/Dropdown");
    EXPECT_EQ(dropdown.Options().at(static_cast<std::size_t>(dropdown.Value())), "1000x600");
    EXPECT_EQ(State().ConfirmationDialog(), nullptr);

    // A size that the player chose stays named while the question waits; the window manager may have its say.
    ChooseResolution({1920, 1080});
    RunFor(0.1F);
    // The same kind of change, now while the question for 1920x1080 is open.
    Screen().SetMode({.width = 1900, .height = 1000});
    RunFor(0.2F);
    ASSERT_NE(State().ConfirmationDialog(), nullptr);
    EXPECT_EQ(dropdown.Options().at(static_cast<std::size_t>(dropdown.Value())), "1920x1080");
    Click(GuiMap::SettingsConfirmScreen, "Keep");
    RunFor(0.2F);
    // Keep stores the size the screen has at that moment, 1900x1000, and not the 1920x1080 that
    // was picked; the dropdown follows once the question is answered.
    EXPECT_EQ(Service<ManagerPlayerSettings>().ScreenResolution(), (Resolution{1900, 1000}));
    EXPECT_EQ(dropdown.Options().at(static_cast<std::size_t>(dropdown.Value())), "1900x1000");
}

TEST_F(Settings, LeavingWithTheQuestionOpenGoesBackToTheOldResolution) {
    Start();
    OpenSettings();
    const Resolution before = ScreenSize();
    ChooseResolution(before == Resolution{1280, 720} ? Resolution{1920, 1080} : Resolution{1280, 720});
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) != nullptr; }));
    // The question keeps the player's clicks on itself; only the lobby, such as a guide, leads away meanwhile.
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    // Gives the lobby time to close the question and the screen to take its old size back.
    RunFor(0.2F);
    EXPECT_EQ(View(GuiMap::SettingsConfirmScreen), nullptr);
    EXPECT_EQ(ScreenSize(), before);
    EXPECT_FALSE(Stored().HasKey(ManagerPlayerSettings::ScreenResolutionKeyX));
}

TEST_F(Settings, AConfirmedResolutionAndANewVolumeOutliveARestart) {
    Start();
    OpenSettings();
    const Resolution before = ScreenSize();
    const Resolution other = before == Resolution{1280, 720} ? Resolution{1920, 1080} : Resolution{1280, 720};
    ChooseResolution(other);
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) != nullptr; }));
    // Lets part of the count-down pass, so that Keep has to stop one that is already running.
    RunFor(2);
    Click(GuiMap::SettingsConfirmScreen, "Keep");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsConfirmScreen) == nullptr; }));
    Control<Slider>(GuiMap::SettingsScreen, "Volume/Slider").SetValue(0.125F);
    RunFor(0.2F);
    // The line breaks on both sides make "12" match as a whole line; without them "1280x720" would
    // do as well. The volume of 0.125 is 12.5 percent, shown as 12.
    EXPECT_EQ(TextsOf(*View(GuiMap::SettingsScreen)).find("\n12\n") != std::string::npos, true);
    EXPECT_EQ(analytics->Values("settings_changed", "setting"),
              (std::vector<std::string>{"screen_resolution", "sound_volume"}));
    EXPECT_EQ(analytics->Values("settings_changed", "value_old").front(), SettingsScreenTexts::ResolutionText(before));
    EXPECT_EQ(analytics->Values("settings_changed", "value_new").front(), SettingsScreenTexts::ResolutionText(other));
    // Longer than the whole ten seconds, so a count-down still running after Keep would have taken
    // the size back by now.
    RunFor(12);
    EXPECT_EQ(ScreenSize(), other) << "a confirmed resolution stays after the count-down's time";

    // Puts the screen at the old size before the restart, so that the new size can only come back
    // from what was stored.
    Screen().SetMode({.width = before.x, .height = before.y});
    Start();
    RunFor(0.2F);
    EXPECT_EQ(ScreenSize(), other);
    EXPECT_FLOAT_EQ(Service<ManagerPlayerSettings>().SoundVolume(), 0.125F);
    // The restarted game begins outside the settings, so the screen is opened again before its
    // controls are read.
    OpenSettings();
    EXPECT_EQ(State().Screen()->ViewModel().Get<ModelComponentDropdown>("resolutionDropDown").Text.Value(),
              Maybe<std::string>(SettingsScreenTexts::ResolutionText(other)));
    EXPECT_FLOAT_EQ(Control<Slider>(GuiMap::SettingsScreen, "Volume/Slider").Value(), 0.125F);
}

// The button's text says what it does: the quality, which the player chose for this machine, stays.
TEST_F(Settings, ResetGivesBackTheDefaultsButTheQualityAndReportsOnlyWhatChanged) {
    Start();
    OpenSettings();
    auto& quality = World().Get<GameQualityManager>();
    quality.SetQualityLevel(GameQualityManager::QualityMid);
    Control<Slider>(GuiMap::SettingsScreen, "Volume/Slider").SetValue(0.5F);
    Service<ManagerPlayerSettings>().SetManualTargetLock(true);
    RunFor(0.2F);
    // Drops the events of the changes made above, so that the list below holds the reset's own.
    analytics->events.clear();
    Click(GuiMap::SettingsScreen, "Reset");
    RunFor(0.2F);
    EXPECT_FLOAT_EQ(Service<ManagerPlayerSettings>().SoundVolume(), 1);
    EXPECT_FALSE(Service<ManagerPlayerSettings>().ManualTargetLock());
    EXPECT_EQ(quality.GetQualityLevel(), GameQualityManager::QualityMid);
    // The target lock went back to its default too, but the volume is the one setting expected in
    // the report.
    EXPECT_EQ(analytics->Values("settings_changed", "setting"), (std::vector<std::string>{"sound_volume"}));
    EXPECT_EQ(State().ConfirmationDialog(), nullptr) << "the screen was at the default resolution already";
    EXPECT_NE(TextsOf(*View(GuiMap::SettingsScreen)).find("Reset all but quality"), std::string::npos);
}

TEST(SettingsScreenTexts, RoundHalfToEvenAndWriteAPoint) {
    // A half goes to the even neighbour: 12.5 becomes 12, and below 1.25 becomes 1.2, where
    // rounding halves up would give 13 and 1.3. Both inputs are exact in binary, so they are true
    // halves.
    EXPECT_EQ(SettingsScreenTexts::VolumeText(0.125F), "12");
    EXPECT_EQ(SettingsScreenTexts::VolumeText(0.5F), "50");
    EXPECT_EQ(SettingsScreenTexts::VolumeText(1), "100");
    EXPECT_EQ(SettingsScreenTexts::SensitivityText(1.25F), "1.2");
    EXPECT_EQ(SettingsScreenTexts::SensitivityText(2), "2.0");
    EXPECT_EQ(SettingsScreenTexts::ParseResolution("2560x1440"), (Resolution{2560, 1440}));
    // Both a wrong separator and a missing width are refused with an exception; no partial size
    // comes back.
    EXPECT_THROW(SettingsScreenTexts::ParseResolution("2560 by 1440"), FormatException);
    EXPECT_THROW(SettingsScreenTexts::ParseResolution("x1440"), FormatException);
}

// Every text of the open screen is a key's: the second language, chosen in the language dialog, replaces each text
// but those that it spells alike.
TEST_F(Settings, ASecondLanguageChangesEveryTextOnTheOpenScreen) {
    Start();
    OpenSettings();
    auto& assets = World().Get<Assets>();
    const Document& german = assets.ReadDocument("Localization/German");
    // The English values of the language file; a line on the screen that is not among them, such
    // as a number, is not expected to change.
    std::set<std::string> keyed;
    std::set<std::string> alike;
    for (const Document::Member& entry : assets.ReadDocument("Localization/English").AsMap()) {
        keyed.insert(entry.value.AsText());
        // A text that any key spells the same in both languages is exempt wherever it appears,
        // since the screen's lines do not tell which key they came from.
        if (const Document* text = german.Find(entry.name); text != nullptr && text->AsText() == entry.value.AsText()) {
            alike.insert(entry.value.AsText());
        }
    }
    const std::vector<std::string> english = Text::Split(TextsOf(*View(GuiMap::SettingsScreen)), '\n', false);
    // Guards against a screen that shows next to nothing, on which the comparison below would
    // prove little.
    ASSERT_GT(english.size(), 10U);

    Click(GuiMap::SettingsScreen, "Change");
    ASSERT_TRUE(RunUntil([&] { return State().ChangeLanguageDialog() != nullptr; }));
    State().ChangeLanguageDialog()->SelectLanguage(SystemLanguage::German);
    Click(GuiMap::ChangeLanguageDialog, "Accept");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ChangeLanguageDialog) == nullptr; }));
    // Waits for the settings view and looks it up again below, so nothing rests on the view from
    // before the change.
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::SettingsScreen) != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(Service<ILocalizationManager>().CurrentLang(), SystemLanguage::German);
    const std::vector<std::string> shown = Text::Split(TextsOf(*View(GuiMap::SettingsScreen)), '\n', false);
    // The texts are compared by position, which holds only while both languages show the same
    // number of lines.
    ASSERT_EQ(shown.size(), english.size());
    int changed = 0;
    for (std::size_t line = 0; line < english.size(); ++line) {
        if (keyed.contains(english[line]) && !alike.contains(english[line])) {
            EXPECT_NE(shown[line], english[line]) << line;
            ++changed;
        }
    }
    // Counts the lines that were really compared, so the loop cannot pass by skipping them all.
    EXPECT_GT(changed, 10);
    EXPECT_NE(std::ranges::find(shown, "Einstellungen"), shown.end()) << "the title";
    EXPECT_NE(std::ranges::find(shown, "Deutsch"), shown.end()) << "the language";
    EXPECT_THAT(MisfitTexts(*View(GuiMap::SettingsScreen)), testing::IsEmpty()) << "the longer words fit too";
}

} // namespace
} // namespace Qel::Lumo::Client
