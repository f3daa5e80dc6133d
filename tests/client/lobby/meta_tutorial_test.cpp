/*
 * Runs the meta tutorial inside a launched game and checks it from outside, through the narrator's
 * text, the highlights, the analytics events and the player's saved steps. Most tests start the
 * lobby, wait on a condition frame by frame, act as the player would, and wait again before
 * checking. Progress is kept across a second start of the game, which some tests use to resume the
 * tour at a chosen step. Waits come before checks because step marks are sent unawaited and the
 * screens and trees need frames to follow a change.
 */
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/core/locked_content.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/guidance/meta_tutorial.h"
#include "client/lobby/guidance/narrator.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/screens/content_highlight_controller.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A new player's lobby with the meta tutorial on. With LUMO_PICTURES set to a folder the game has a window of
/// LUMO_PICTURE_SIZE ("1280x720" unless told) and photographs the narrator and what it points at.
class MetaTutorial : public PicturedGame {
protected:
    // Can be called again within a test to quit and start anew, with the player's progress carried
    // over. It returns void because ASSERT_TRUE can only be used in a void function.
    void StartWithTutorial() {
        Launch();
        // The setting has to change after the launch, which gives the settings to edit, and before
        // the run to the lobby, where the tutorial starts.
        for (GameEnvironment& environment : Settings().environments) {
            environment.skipMetaTutor = false;
        }
        ASSERT_TRUE(RunToLobby());
    }

    // Looked up at each call, so that after a second start it gives the narrator of the running
    // game and not of the one before.
    GuiControllerNarrator& Narrator() { return *Service<NarratorController>().Narrator(); }

    /// Until the narrator says something, and may be answered if it asks to.
    [[nodiscard]] bool RunToNarrator() {
        // Both have to hold in the same check. A text that offers no answer does not end this
        // wait; RunToShownText is the one for those.
        return RunUntil([this] { return Narrator().IsShown() && Narrator().IsContinueInteractable(); });
    }

    /// The bubble stands under its spot, in whichever screen has it.
    void ClickContinue() {
        // The driver is given a way to run single frames, so the click passes through the game's
        // own input. The button is dereferenced unchecked, so wait with RunToNarrator first.
        Testing::UiDriver(World(), [this] {
            game->Frame(FrameSeconds, false);
        }).Click(*Ref<SceneObject>(World().FindObject("NarratorContinue")));
    }

    // Looks for a part of the text and does not ask whether it can be answered yet, so a click
    // needs RunToNarrator as well.
    [[nodiscard]] bool RunToShownText(const std::string& part) {
        return RunUntil(
            [this, &part] { return Narrator().IsShown() && Narrator().ShownText().find(part) != std::string::npos; });
    }
};

// Answers the welcome, quits while the hangar text is up, and expects the second start to go
// straight to the hangar without reporting the welcome again.
TEST_F(MetaTutorial, QuittingResumesAtTheSameStepWithOneEventAStep) {
    StartWithTutorial();
    ASSERT_TRUE(RunToNarrator());
    EXPECT_THAT(Narrator().ShownText(), HasSubstr("Welcome"));
    ClickContinue();
    ASSERT_TRUE(RunToShownText("hangar"));
    // The hangar text is already shown, but its step is not done, so the welcome is the one event
    // so far.
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"), ElementsAre("meta_s1_welcome"));

    // The mark goes to the meta server unawaited; a moment later the player quits.
    RunFor(1);
    StartWithTutorial();
    ASSERT_TRUE(RunToShownText("hangar"));
    // Leaves time for a wrong return to the welcome, or a repeated event, to show itself before
    // the checks below.
    RunFor(1);
    EXPECT_THAT(Narrator().ShownText(), HasSubstr("hangar"));
    // The event of the first run is absent too, as the record of events begins afresh with the
    // second start.
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"), testing::IsEmpty());
    EXPECT_TRUE(Facade().PlayerState().Tutorial.IsStepFinished("meta_s1_welcome"));
}

// Follows the hangar step through its stages: first the menu tab is lit, then the robot's slot and
// upgrade button, and after the upgrade screen is reported open the first two go dark while the
// button stays lit.
TEST_F(MetaTutorial, EachStepPointsAtWhatItWantsAndClearsItWhenDone) {
    StartWithTutorial();
    ASSERT_TRUE(RunToNarrator());
    Photograph("narrator_welcome");
    ClickContinue();
    ASSERT_TRUE(RunToShownText("hangar"));
    IContentHighlightController& highlights = Service<IContentHighlightController>();
    EXPECT_EQ(highlights.MenuTab().Value(), Maybe<LobbyMenuTab>(LobbyMenuTab::Hangar));
    Photograph("narrator_hangar_tab");

    Service<LobbyFsm>().ToState(LobbyStateId::HangarState);
    // The slot lights up some frames after the change of state, so its highlight is the sign that
    // the step has moved on.
    ASSERT_TRUE(RunUntil([&highlights] { return highlights.DropTeamSlot().Value().HasValue(); }));
    Photograph("highlight_robot");
    // The way to the hangar stays lit for whoever comes back to it from elsewhere.
    EXPECT_EQ(highlights.MenuTab().Value(), Maybe<LobbyMenuTab>(LobbyMenuTab::Hangar));
    EXPECT_EQ(highlights.DropTeamSlot().Value(), Maybe<std::string>("spitfire"));
    EXPECT_EQ(highlights.UpgradeButtonForItem().Value(), Maybe<std::string>("spitfire"));
    EXPECT_TRUE(Service<ITutorialLockedContentManager>().IsUnlocked(LockableContent::CharacterUpgrades));
    EXPECT_FALSE(Service<IMetaTutorialController>().IsCompleted());
    // Reaching the hangar does not finish the hangar step: its event comes only after the
    // notification below.
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"), ElementsAre("meta_s1_welcome"));

    // Reports the upgrade screen as opened without opening it; the tour listens to this
    // notification, so no screen is needed here.
    Service<MetaTutorialEventsAggregator>().NotifyUpgradeWeaponOpened();
    ASSERT_TRUE(RunUntil([&highlights] { return !highlights.DropTeamSlot().Value().HasValue(); }));
    EXPECT_EQ(highlights.MenuTab().Value(), Maybe<LobbyMenuTab>());
    // On the upgrade screen its button is still the one to press, until the robot has gained a level.
    RunFor(1);
    EXPECT_EQ(highlights.UpgradeButtonForItem().Value(), Maybe<std::string>("spitfire"));
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"), ElementsAre("meta_s1_welcome", "meta_s2_hangar"));
}

TEST_F(MetaTutorial, WithNoQuestToClaimTheQuestsScreenLetsTheNarratorBeAnswered) {
    // A player who left the first battle has no quest done when the tour reaches the quests.
    StartWithTutorial();
    // Marks the earlier steps by hand, so that the next start begins the tour at the quests.
    for (const char* step : {"meta_s1_welcome", "meta_s2_hangar", "meta_s3_upgrade"}) {
        Service<IMetaTutorialController>().MarkStepCompleted(step);
    }
    // The marks are not awaited. Without this pause the second start could come before they are
    // saved.
    RunFor(1);
    StartWithTutorial();
    ASSERT_TRUE(RunToShownText("Quests pay out"));
    Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState);
    ASSERT_TRUE(RunToShownText("Every quest pays"));
    ASSERT_TRUE(RunToNarrator());

    SceneObject& answer = *World().FindObject("NarratorContinue");
    // Asks what a press at the middle of the button would really meet, so that a screen lying over
    // the narrator is found out by name rather than as a click without effect.
    const RectTransform* pressed = World().Get<UiSystem>().HitTest(Testing::UiDriver::CenterOf(answer));
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(pressed->Object().IsWithin(answer)) << pressed->Object().Name() << " lies over the narrator";
    ClickContinue();
    // Counts this one step and leaves the other values aside, as the event follows the click with
    // some delay.
    EXPECT_TRUE(RunUntil(
        [this] { return std::ranges::count(analytics->Values("tutorial_meta", "step"), "meta_s4_quests") == 1; }));
}

/// How many objects of that name are lit in `root`.
int CountLit(const SceneObject& root, std::string_view name) {
    // The root itself is counted as well, by its own active flag.
    int lit = root.Name() == name && root.IsActive() ? 1 : 0;
    // The walk goes on below inactive objects too: an inactive root with two active children of
    // that name gives 2.
    for (const SceneObject* child : root.Children()) {
        lit += CountLit(*child, name);
    }
    return lit;
}

// The quest that the tour asks to claim is lit among the quests, and only until it is claimed.
TEST_F(MetaTutorial, TheQuestToClaimIsLitUntilItIsClaimed) {
    StartWithTutorial();
    for (const char* step : {"meta_s1_welcome", "meta_s2_hangar", "meta_s3_upgrade"}) {
        Service<IMetaTutorialController>().MarkStepCompleted(step);
    }
    // This quest is completed and claimed before the next one is completed, which leaves
    // main_upgrade_robot as the one to claim and makes a count of exactly one spotlight
    // meaningful.
    Await(Facade().ExecuteCommand(Model::CompleteQuestCheatCommand{{}, "main_first_battle"}));
    Await(Facade().ExecuteCommand(
        Model::ClaimQuestRewardCommand{.QuestIds = std::vector<std::string>{"main_first_battle"}}));
    Await(Facade().ExecuteCommand(Model::CompleteQuestCheatCommand{{}, "main_upgrade_robot"}));
    RunFor(1);
    StartWithTutorial();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState);
    // The view has to exist before the next wait, which dereferences it in each check.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::QuestsScreen) != nullptr; }));
    // Any spotlight ends the wait; the exact count is checked apart, so that too many fail with
    // their number.
    ASSERT_TRUE(RunUntil([this] { return CountLit(*View(GuiMap::QuestsScreen), "Spotlight") > 0; }));
    EXPECT_EQ(CountLit(*View(GuiMap::QuestsScreen), "Spotlight"), 1) << "the card of that quest alone";
    Photograph("lit_quest");

    Await(Facade().ExecuteCommand(
        Model::ClaimQuestRewardCommand{.QuestIds = std::vector<std::string>{"main_upgrade_robot"}}));
    // The highlight is cleared after the claim, with some delay; the spotlight has to be out by
    // the same moment, as no further frame is run.
    EXPECT_TRUE(RunUntil([this] { return !Service<IContentHighlightController>().HasHighlightFor("quest"); }));
    EXPECT_EQ(CountLit(*View(GuiMap::QuestsScreen), "Spotlight"), 0);
}

// Each call is made twice to show that repeats add no event. The names of the steps are made up,
// since the controller takes any string.
TEST_F(MetaTutorial, StepsAreMarkedOnceAndAllCountOnceTheTutorialIsCompleted) {
    StartWithTutorial();
    IMetaTutorialController& tutorial = Service<IMetaTutorialController>();
    EXPECT_FALSE(tutorial.IsCompleted());
    EXPECT_FALSE(tutorial.IsStepCompleted("probe_step"));
    tutorial.MarkStepCompleted("probe_step");
    tutorial.MarkStepCompleted("probe_step");
    EXPECT_TRUE(tutorial.IsStepCompleted("probe_step"));
    EXPECT_FALSE(tutorial.IsFeatureTutorialStepCompleted("probe_feature"));

    tutorial.CompleteTutorial();
    tutorial.CompleteTutorial();
    EXPECT_TRUE(tutorial.IsCompleted());
    // Once the tutorial is completed, a step that was never marked counts as completed too.
    EXPECT_TRUE(tutorial.IsStepCompleted("any_step"));
    // Marking after completion leaves no trace: any_step is missing both from the events and from
    // the saved steps below.
    tutorial.MarkStepCompleted("any_step");
    // Completion covers the meta steps only; feature steps are still marked one by one and have an
    // event of their own.
    EXPECT_FALSE(tutorial.IsFeatureTutorialStepCompleted("probe_feature"));
    tutorial.MarkFeatureTutorialStepCompleted("probe_feature");
    tutorial.MarkFeatureTutorialStepCompleted("probe_feature");
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"), ElementsAre("probe_step"));
    EXPECT_THAT(analytics->Values("feature_tutorial", "step"), ElementsAre("probe_feature"));

    // Fetches the player again, so the checks below read what was saved and not what the
    // controller remembers.
    const SharedPlayer player = Await(Facade().Get(true));
    EXPECT_TRUE(player->Tutorial.IsFinished());
    EXPECT_TRUE(player->Tutorial.IsStepFinished("probe_step"));
    EXPECT_TRUE(player->Tutorial.IsStepFinished("probe_feature"));
    EXPECT_FALSE(player->Tutorial.IsStepFinished("any_step"));
}

TEST_F(MetaTutorial, TheNarratorWaitsForItsAnchor) {
    StartWithTutorial();
    NarratorController& narrator = Service<NarratorController>();
    narrator.AddNarrator({"probe_spot", "tutorial_meta_continue", false});
    narrator.AddNarrator({"probe_spot", "tutorial_meta_battle", false});
    // The welcome goes first while its screen is open; once it is gone the probe's text waits for its spot.
    narrator.RemoveNarrator("mainScreenBattle");
    // The probe's texts are queued, but nothing has registered probe_spot yet, so there is nowhere
    // to show them.
    EXPECT_FALSE(Narrator().IsShown());

    SceneObject& spot = World().Create("Spot");
    RectTransform& rect = spot.Add<RectTransform>();
    // The text appears within this call: no frame is run before the checks. Unregistering hides it
    // just as directly.
    narrator.RegistryAnchor("probe_spot", {rect, rect, false, nullptr});
    EXPECT_TRUE(Narrator().IsShown());
    EXPECT_THAT(Narrator().ShownText(), HasSubstr("drop into battle"));
    EXPECT_FALSE(Narrator().IsContinueInteractable());
    narrator.UnregisterAnchor("probe_spot");
    EXPECT_FALSE(Narrator().IsShown());
}

TEST_F(MetaTutorial, TheMenusSpotIsThereOnlyWhileTheMenuShowsATab) {
    StartWithTutorial();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    NarratorController& narrator = Service<NarratorController>();
    ILobbyMenuStates& menu = Service<ILobbyMenuStates>();
    // The anchor follows the menu over the next frames, so each change of the menu is followed by
    // a short run before the check.
    RunFor(0.3F);
    EXPECT_TRUE(narrator.HasAnchor("lobbyMenu"));
    // Such as the robots' screen while the armory is still locked: nothing there to point at.
    menu.Show({LobbyMenuTab::Storage}, true);
    RunFor(0.1F);
    EXPECT_FALSE(narrator.HasAnchor("lobbyMenu"));
    menu.Show();
    RunFor(0.1F);
    EXPECT_TRUE(narrator.HasAnchor("lobbyMenu"));
    menu.Hide();
    RunFor(0.1F);
    EXPECT_FALSE(narrator.HasAnchor("lobbyMenu"));
}

TEST_F(MetaTutorial, ItsTreesEndWithTheirContainer) {
    StartWithTutorial();
    // A container of the test's own, with the lobby's as its parent, so that the tutorial's
    // objects can be disposed while the lobby lives on.
    DiContainer container(&game->Lobby()->Container()->Container());
    MetaTutorialBindService::Bind(container, World());
    MetaTutorialLifeCycleController& lifeCycle = container.Resolve<MetaTutorialLifeCycleController>();
    lifeCycle.Initialize();
    MetaTutorialBehaviourFactory& factory = container.Resolve<MetaTutorialBehaviourFactory>();
    // The trees load over several frames after Initialize, and Find gives null until then.
    const auto bothLoaded = [&factory]() -> bool {
        return factory.Find(TutorialBehaviorsTrees::FeatureTutorialBehaviourTreePath) != nullptr &&
               factory.Find(TutorialBehaviorsTrees::MetaTutorialBehaviourTreePath) != nullptr;
    };
    ASSERT_TRUE(RunUntil(bothLoaded));
    // The handle is copied out of the factory, so it can still be asked about the tree after the
    // factory has let go of it.
    const Handle<BehaviourTree> tree = *factory.Find(TutorialBehaviorsTrees::MetaTutorialBehaviourTreePath);
    // The tree must be given the controller of this container and not the one that the lobby made
    // for itself.
    EXPECT_EQ(tree->Variables().Get<IMetaTutorialController*>(TutorialBehaviorsTrees::Variables::Controller),
              &container.Resolve<MetaTutorialController>());

    lifeCycle.Dispose();
    // Disposing a second time must do no harm.
    lifeCycle.Dispose();
    RunFor(0.1F);
    EXPECT_FALSE(tree);
    EXPECT_EQ(factory.Find(TutorialBehaviorsTrees::MetaTutorialBehaviourTreePath), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
