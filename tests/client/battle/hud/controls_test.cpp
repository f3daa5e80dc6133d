/*
 * Checks the battle's smaller screens: connection and ping, touch input, minimap, match titles and
 * tutorial tasks, and then the tutorial's hiding of HUD elements. SmallScreens tests open a screen
 * or build a system on a bare stage, feed it by hand and run frames before reading the view.
 * TutorialHud tests play a real battle, because blocked input shows itself in whether a robot
 * walks. In both, time passes just when a test runs it, so the durations are part of what is
 * checked.
 */
#include "base/clock.h"
#include "client/app/finish_game_service.h"
#include "client/app/game_content.h"
#include "client/battle/hud/controls/control_systems.h"
#include "client/battle/hud/controls/movement_input.h"
#include "client/battle/hud/minimap/minimap_screen.h"
#include "client/battle/hud/results/end_match_screens.h"
#include "client/battle/hud/tutorial/tutorial_hud_controller.h"
#include "client/battle/hud/tutorial/tutorial_screens.h"
#include "client/support/battle_screens.h"
#include "client/support/gui_stage.h"
#include "ecs_world/service_locator_context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shared/bots/scenario_components.h"
#include "shared/netcode/connection_quality.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/zone_components.h"

namespace Qel::Lumo::Client {
namespace {

// Common ground of the tests that need no battle. The world is bound in the container before any
// screen is opened.
class SmallScreens : public GuiStage {
protected:
    SmallScreens() : GuiStage(GameContent()) { container.BindReference(world); }

    template <class TController>
    std::shared_ptr<TController> OpenScreen(const char* view) {
        const auto screen = Open<TController>(view, ShowDialogOptions::DefaultScreenOption);
        // Looks at the view just opened, so a screen with an id left unbound fails here, before
        // the test goes on to use it.
        EXPECT_THAT(UnboundIds(View()), testing::IsEmpty());
        return screen;
    }
};

// A connection whose grade a test sets at will. The systems keep asking it, so a field changed
// between two Execute calls shows at the second.
struct GradedConnection final : IGameConnectionQualityService {
    ConnectionQualityType quality = ConnectionQualityType::High;
    bool isSimulation = false;
    // The fraction is there on purpose: 42.9 has to be shown as 42, cut and not rounded.
    float ping = 42.9F;

    bool IsSimulationConnection() const override { return isSimulation; }
    ConnectionQualityType Quality() const override { return quality; }
    // Whichever metric is asked for, the ping is the answer.
    Maybe<float> FindMetric(ConnectionQualityMetric) const override { return ping; }
};

// The first seconds of a battle, before the connection is graded: in this process, as in the tutorial, and over the
// network. Neither shows a lost connection, and the ping is written from the first frame, be it 0.
TEST_F(SmallScreens, AConnectionNotGradedYetIsNotShownLost) {
    Contexts contexts;
    for (const bool isSimulation : {true, false}) {
        GradedConnection connection;
        connection.quality = ConnectionQualityType::Unknown;
        connection.isSimulation = isSimulation;
        connection.ping = 0;
        GameMenuHudSystem menu(contexts, gui, connection);
        menu.Execute();
        Run(0.1F);
        EXPECT_FALSE(Part("Lost").IsActive()) << isSimulation;
        EXPECT_TRUE(Part("Bars").IsActive()) << isSimulation;
        EXPECT_EQ(TextOf("Ping"), "0 ms") << isSimulation;
        // None, unlike Unknown, is a grade: the connection is lost. A simulated connection still
        // does not show it, hence the expectation of !isSimulation.
        connection.quality = ConnectionQualityType::None;
        menu.Execute();
        Run(0.1F);
        EXPECT_EQ(Part("Lost").IsActive(), !isSimulation) << "graded as lost";
        // The first pass's panel is closed and given a moment to go, so that the parts looked up
        // in the second pass belong to its own panel.
        menu.TearDown();
        Run(0.1F);
    }
}

TEST_F(SmallScreens, ALostConnectionIsShownAfterAMomentAndCanBeGivenUpAfterACountdown) {
    ManualClock clock;
    // The clock is replaced before the systems are made, so that all the waiting below is counted
    // on the manual one.
    const ScopedClock scope(clock);
    Contexts contexts;
    GradedConnection connection;
    FinishGameService finish;
    GameMenuHudSystem menu(contexts, gui, connection);
    GameDisconnectHudSystem disconnect(connection, gui, finish, assets);
    // Holds one grade for a number of half seconds and tells how many dialogs are open besides the
    // menu panel. The clock and the stage are moved on by the same half second, and both systems
    // run at each step.
    const auto pass = [&](ConnectionQualityType quality, int halfSeconds) {
        connection.quality = quality;
        for (; halfSeconds > 0; --halfSeconds) {
            menu.Execute();
            disconnect.Execute();
            clock.Advance(TimeSpan::FromSeconds(0.5));
            Run(0.5F);
        }
        return OpenDialogs() - 1;
    };
    using enum ConnectionQualityType;

    // Ten steps are 5 s without a connection from the very start. No dialog opens, though the Lost
    // part of the panel shows at once.
    EXPECT_EQ(pass(None, 10), 0) << "the battle is still starting";
    EXPECT_TRUE(Part("Lost").IsActive());
    EXPECT_EQ(pass(Normal, 12), 0);
    EXPECT_EQ(TextOf("Ping"), "42 ms");
    EXPECT_TRUE(Part("Normal").IsActiveInHierarchy() && !Part("High").IsActive());
    // The lost connection is let be for its first second, and the dialog is there by the end of
    // the next one. Splitting the wait in two is what pins the delay down.
    EXPECT_EQ(pass(None, 2), 0);
    EXPECT_EQ(pass(None, 2), 1);
    // One step with a connection, even a low one, closes the dialog.
    EXPECT_EQ(pass(Low, 1), 0);

    pass(None, 5);
    // After 2.5 s the dialog is open but its countdown still runs, so the click must do nothing.
    player.Click(Part("Action"));
    EXPECT_FALSE(finish.Finished());
    // Eleven more seconds bring the countdown to its end, and the same button now asks for the
    // match to finish and closes the dialog.
    pass(None, 22);
    player.Click(Part("Action"));
    EXPECT_TRUE(finish.ExistRequest());
    EXPECT_EQ(OpenDialogs(), 1);
}

TEST_F(SmallScreens, TheFirstFingerBesideTheStickTurnsTheCameraUntilItIsLifted) {
    const auto screen = OpenScreen<GuiControllerMobileInputScreen>(GuiMap::MobileInputScreen);
    // Clears the rotation first, so that what it returns was caused by this one touch and nothing
    // is left over from the touch before.
    const auto touch = [&](int finger, TouchPhase phase, Vector2 position) {
        screen->ClearRotationInput();
        world.Get<Input>().FeedTouch(finger, phase, position);
        screen->ProcessTouches();
        player.Frames();
        return screen->RotationInput();
    };
    const Vector2 stick = Testing::UiDriver::CenterOf(Part("Joystick"));

    touch(1, TouchPhase::Began, stick);
    // The finger went down on the stick, so it belongs to the stick however far it is dragged: it
    // moves the robot and turns nothing.
    EXPECT_EQ(touch(1, TouchPhase::Moved, stick + Vector2{900, 0}), Vector2::Zero);
    player.Frames();
    EXPECT_GT(screen->MoveInput().x, 0.9F);

    touch(2, TouchPhase::Began, stick + Vector2{960, 108});
    // This finger is beside the stick too, but came second, so its movement is ignored while
    // finger 2 holds the camera.
    touch(3, TouchPhase::Began, {1500, 500});
    EXPECT_EQ(touch(3, TouchPhase::Moved, {1600, 500}), Vector2::Zero);
    // Finger 2 went by (-960, -108), which comes to half the width and a tenth of the height of a
    // 1920 by 1080 screen. It ends on the stick and still turns the camera, since where a finger
    // began decides its use.
    EXPECT_EQ(touch(2, TouchPhase::Moved, stick), (Vector2{-0.5F, -0.1F}));
    touch(2, TouchPhase::Ended, stick);
    // Finger 3 is still down here, and does not take over the camera.
    EXPECT_FALSE(screen->IsRotationTouched());
}

TEST_F(SmallScreens, TheContestZoneTakesTheColourOfTheTeamThatLeads) {
    MinimapManager manager(world);
    const auto minimap = gui.CreateDialog<GuiControllerMinimapScreen>(
        GuiMap::MiniMapScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = GuiControllerMinimapScreen::MakeParams(manager)});
    minimap->SetContestZoneMarkerState(true);
    Contexts contexts;
    ServerEntity& zone = contexts.server().CreateEntity();
    // Writes the zone's state and score, shows them to a player of team B, and lets half a second
    // pass before the ring's colour is read.
    const auto colourAt = [&](ContestZoneStateComponent::ZoneState state, int pointsOfA, int pointsOfB) {
        zone.ReplaceContestZoneState({.State = state});
        zone.ReplaceContestZoneScore({.score = {{Team::A, pointsOfA}, {Team::B, pointsOfB}}});
        minimap->UpdateContestZone(zone, {}, Team::B);
        Run(0.5F);
        return Part("Ring").Get<Image>().GetColor();
    };
    using enum ContestZoneStateComponent::ZoneState;

    // A disabled zone's ring is fully transparent. With team B watching, B's lead is blue and A's
    // lead has little green in it, while an ending without a lead has much green.
    EXPECT_EQ(colourAt(Disabled, 0, 0).a, 0);
    EXPECT_GT(colourAt(Contest, 0, 5).b, 0.9F);
    EXPECT_LT(colourAt(Contest, 5, 0).g, 0.4F);
    EXPECT_GT(colourAt(Ending, 0, 0).g, 0.6F);
}

TEST_F(SmallScreens, ATitleReportsOnceItsTimeIsUpUnlessItWasClosed) {
    int reports = 0;
    // Subscribes before the animation starts and leaves the title 2 s into it, which is before its
    // time is up.
    const auto start = [&](const std::shared_ptr<IEndMatchScreenController>& title) {
        title->OnClickNext.AddSubscription([&reports] { ++reports; });
        title->SetResult(MatchResult::Draw);
        title->StartAnimation();
        Run(2);
        return title;
    };
    // Closed at 2 s. The second title then runs for 5 s in all, long enough for a late report of
    // the first to show up in the count.
    start(OpenScreen<GuiControllerEndMatchTitleScreen>(GuiMap::EndMatchTitleScreen))->Close();
    EXPECT_THAT(sound.played, testing::ElementsAre(UISoundEventTypes::Draw));
    start(OpenScreen<GuiControllerTutorialEndMatchScreen>(GuiMap::TutorialEndMatchTitleScreen));
    EXPECT_EQ(reports, 0);
    Run(3);
    // One report from two titles: it is the second one's, and it came once.
    EXPECT_EQ(reports, 1);
}

TEST_F(SmallScreens, ACompletedTaskIsTickedOffAndThenGoes) {
    const auto tasks = OpenScreen<GuiControllerTutorialTasksScreen>(GuiMap::TutorialTasksScreen);
    tasks->AddTask("tutorial_guide_move");
    tasks->AddTask("tutorial_guide_fire");
    // The task completed is the first in the list, so the Mark looked up below is its own.
    tasks->CompleteTask("tutorial_guide_move");
    // The tick appears with a delay: not yet after 0.2 s, in full after 0.7 s, and after 2.7 s the
    // whole row is gone.
    Run(0.2F);
    EXPECT_EQ(Part("Mark").Get<CanvasGroup>().Alpha(), 0);
    Run(0.5F);
    EXPECT_EQ(Part("Mark").Get<CanvasGroup>().Alpha(), 1);
    Run(2);
    EXPECT_EQ(Part("Tasks").ChildCount(), 1);
    EXPECT_THAT(TextOf("Text"), testing::HasSubstr("fire"));
}

using TutorialHud = BattleScreens;

TEST_F(TutorialHud, HiddenElementsBlockTheirInputAndWaitForTheirScreens) {
    Enter();
    StartBattle();
    const auto hud = std::make_shared<TutorialHudController>(Ecs());
    Ecs().serviceLocator().SetHudElementsController({hud});
    // Hidden before there is a robot or a weapons panel, so the wish has to be kept until the
    // panel opens after Deploy.
    hud->Hide(HudElement::Weapons);
    Deploy();
    RunFor(2);
    hud->ShowGuide(HudElement::Movement);
    ExpectFinishedLook();
    EXPECT_TRUE(Shows(GuiMap::TutorialHudGuides, "Move"));
    EXPECT_EQ(Ecs().client().GetGroup(ClientMatcher::BlockWeaponInputOf).Count(), 1);

    // The distance covered in one second, as a straight line from start to end. The start is
    // copied, because the robot's position changes while time runs.
    const auto walk = [this] {
        const Vector3 start = Robot()->position().value;
        RunFor(1);
        return Distance(start, Robot()->position().value);
    };
    ASSERT_TRUE(Shows(GuiMap::WeaponGroupHudPanel, "Move"));
    hud->Hide(HudElement::Movement);
    // Hidden twice but shown once below, which must be enough: hiding is not counted.
    hud->Hide(HudElement::Movement);
    // The key stays down from here on, so the robot sets off after Show without a new press.
    Devices().FeedKey(KeyCode::W, true);
    EXPECT_LT(walk(), 0.5F);
    EXPECT_FALSE(Shows(GuiMap::WeaponGroupHudPanel, "Move")) << "no key hint for walking while it is blocked";
    hud->Show(HudElement::Movement, true);
    EXPECT_GT(walk(), 2);
    EXPECT_TRUE(Shows(GuiMap::WeaponGroupHudPanel, "Move"));
    // A value outside the elements known to the controller is refused with an exception, not
    // passed over.
    EXPECT_THROW(hud->Hide(static_cast<HudElement>(5)), ArgumentOutOfRangeException);
}

TEST_F(TutorialHud, ElementsHiddenWhileTheRobotIsDeadAreHiddenAndBlockedForTheNextRobot) {
    Enter();
    StartBattle();
    const auto hud = std::make_shared<TutorialHudController>(Ecs());
    Ecs().serviceLocator().SetHudElementsController({hud});
    Deploy();
    RunFor(1);
    ASSERT_TRUE(Shows(GuiMap::WeaponGroupHudPanel, "Weapons"));
    Kill(*Robot());
    RunFor(1);
    ASSERT_FALSE(View(GuiMap::WeaponGroupHudPanel)) << "the dead robot's weapons close";
    // Both calls are made while the robot is dead and its panel closed. They must act on a panel
    // and a robot that do not exist yet.
    hud->Hide(HudElement::Weapons);
    hud->Hide(HudElement::Movement);
    Deploy();
    RunFor(1);
    // The panel itself opens for the new robot. Its two hidden parts are what must be missing.
    EXPECT_TRUE(View(GuiMap::WeaponGroupHudPanel));
    EXPECT_FALSE(Shows(GuiMap::WeaponGroupHudPanel, "Weapons"));
    EXPECT_FALSE(Shows(GuiMap::WeaponGroupHudPanel, "Move"));
    const Vector3 start = Robot()->position().value;
    Devices().FeedKey(KeyCode::W, true);
    RunFor(1);
    EXPECT_LT(Distance(start, Robot()->position().value), 0.5F) << "the next robot may not walk either";
}

} // namespace
} // namespace Qel::Lumo::Client
