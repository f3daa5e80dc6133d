/*
 * Runs the tutorial's behaviour tree tasks in a running lobby and checks the outcome of each
 * update together with what is on screen. `Plant` turns a task written as YAML into a live tree,
 * the test ticks it by hand, and `RunFor` lets the game advance so that dialogs can open and close
 * between ticks. Clicks and player commands change the lobby, and the next tick shows whether the
 * task noticed. Trees planted in one test share its game, so the player, the open dialogs and the
 * published references carry over from one to the next. The pager test uses no tree.
 */
#include "base/yaml.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/utils/bus_references.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/guidance/meta_tutorial_actions.h"
#include "client/lobby/guidance/tutorial_screens.h"
#include "client/screens/meta_tutorial.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/gui_stage.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/assets/content_reader.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// A player in the lobby, past the meta tutorial, with a tree of the tutorial's tasks of the test's own that moves by
/// hand: each `Tick` is one update of the tree. With LUMO_PICTURES set to a folder the game has a window of
/// LUMO_PICTURE_SIZE ("1280x720" unless told) and photographs the tutorial's screens.
class TutorialTasks : public PicturedGame {
protected:
    void SetUp() override {
        // A fatal assertion in `SetUp` keeps the test body from running, so the bodies may rely on
        // the main screen having been reached.
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(0.3F);
    }

    /// `root` is one task, in the trees' own form; `variables` the tree's variables.
    BehaviourTree& Plant(const std::string& root, const std::string& variables = "{}") {
        // The object stays inactive while its tree is read, loaded and given its variables, and is
        // switched on only once all of that is in place. A tick before then would find the
        // controller and the service locator unset.
        SceneObject& object = World().Create("TutorialTasks");
        object.SetActive(false);
        auto& tree = object.Add<BehaviourTree>();
        ContentReader reader(World().Get<Assets>());
        // The pieces are pasted into one flow mapping, so `root` and `variables` must be valid
        // flow YAML themselves. With the default variables a root of `{type: X}` gives `{manual:
        // true, variables: {}, root: {type: X}}`, a single document, which is why only element 0
        // is read.
        const Document::List documents =
            Yaml::ParseAll("{manual: true, variables: " + variables + ", root: " + root + "}", "TutorialTasks");
        Fields::Reader(documents.at(0), reader.Options()).Value(tree);
        tree.OnLoaded();
        // The tree gets the plain addresses of two services, not objects of its own, so it must
        // not be ticked after those services are gone.
        tree.Variables().Set<IMetaTutorialController*>(TutorialBehaviorsTrees::Variables::Controller,
                                                       &Service<IMetaTutorialController>());
        tree.Variables().Set(TutorialBehaviorsTrees::Variables::ServiceLocator,
                             &Service<MetaTutorialActionsServiceLocator>());
        object.SetActive(true);
        return tree;
    }

    /// The outcome of a tree of one task on its first update.
    TaskStatus FirstUpdate(const std::string& root, const std::string& variables = "{}") {
        // Each call plants a new tree and nothing here removes it, so a second call starts its
        // task afresh and does not resume the first one.
        return Plant(root, variables).Tick();
    }

    // Waits for the command to finish, so that a tick after this call meets the changed player.
    void SetUpPlayer(Model::SetupPlayerCommand command) { Await(Facade().ExecuteCommand(std::move(command))); }
};

TEST_F(TutorialTasks, ConditionsAndWaitsReadThePlayerAsItIsNow) {
    // Read from the wallet instead of written as a number, so that the cases below sit exactly on
    // the edge: the full balance is enough, one more is not.
    const int soft = Facade().Wallet().Get(Model::Currencies::Soft);
    // The fresh team: Spitfire with two chainguns, Scout, Spitfire with two flak cannons, Scout, Spitfire.
    struct Case {
        std::string task;
        std::string variables;
        TaskStatus expected;
    };
    // A condition answers at once with Success or Failure, while a wait that is not met yet stays
    // Running. The amount of a weapon wait is a minimum: the two flak cannons satisfy the case
    // that gives no amount, but not the one that asks for 3. An amount of 0 still needs the robot
    // itself, so it succeeds for the scout, which is in the team, and keeps running for hank,
    // which is not.
    const std::vector<Case> cases = {
        {"{type: MetaTutorIsEnoughCurrency, currencyName: {var: soft}, targetAmount: " + std::to_string(soft) + "}",
         "{soft: ''}", TaskStatus::Success},
        {"{type: MetaTutorIsEnoughCurrency, currencyName: {var: soft}, targetAmount: " + std::to_string(soft + 1) + "}",
         "{soft: ''}", TaskStatus::Failure},
        // The name of the variable counts, not its value.
        {"{type: MetaTutorIsEnoughCurrency, currencyName: {var: hard}, targetAmount: 1000000}", "{hard: soft}",
         TaskStatus::Failure},
        {"{type: MetaTutorWaitForCharacterEquip, characterId: spitfire}", "{}", TaskStatus::Success},
        {"{type: MetaTutorWaitForCharacterEquip, characterId: hank}", "{}", TaskStatus::Running},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: spitfire, weaponId: vezavid_chaingun, requiredAmount: 2}",
         "{}", TaskStatus::Success},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: spitfire, weaponId: vezavid_flakcannon}", "{}",
         TaskStatus::Success},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: spitfire, weaponId: vezavid_flakcannon, requiredAmount: 3}",
         "{}", TaskStatus::Running},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: scout, weaponId: vezavid_chaingun}", "{}",
         TaskStatus::Running},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: scout, weaponId: vezavid_chaingun, requiredAmount: 0}", "{}",
         TaskStatus::Success},
        {"{type: MetaTutorWaitForWeaponEquip, characterId: hank, weaponId: vezavid_chaingun, requiredAmount: 0}", "{}",
         TaskStatus::Running},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.task);
        EXPECT_EQ(FirstUpdate(one.task, one.variables), one.expected);
    }
    // A parameter bound to no variable names no currency.
    EXPECT_THROW(static_cast<void>(FirstUpdate("{type: MetaTutorIsEnoughCurrency, currencyName: soft}")), Exception);
}

TEST_F(TutorialTasks, AWaitForAnEquipEndsOnceTheTeamHasIt) {
    // One tree is kept across the change of team, because the point is that a running wait looks
    // at the team again on its next tick.
    BehaviourTree& tree = Plant("{type: MetaTutorWaitForWeaponEquip, characterId: leaper, weaponId: hermits_armg}");
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    Model::SetupPlayerCommand setup;
    // The command writes the ids in mixed case and the task in lower case. The Success below
    // depends on both spellings meaning the same robot and weapon.
    setup.DropTeams = {{"hermit", {{"Leaper", 1, {}, {{"Hermits_ARMG", 1}}}}}};
    SetUpPlayer(setup);
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
}

TEST_F(TutorialTasks, TheLastUnlockedFactionIsTheOneOfTheLowestLevel) {
    const std::string task = "{type: MetaTutorSetLastUnlockedFaction, variable: {var: faction}}";
    // The variable starts as Empyreal, so finding Vezavid in it proves that the task wrote it. The
    // second tree starts as Hermit for the same reason.
    BehaviourTree& alone = Plant(task, "{faction: Empyreal}");
    EXPECT_EQ(alone.Tick(), TaskStatus::Success);
    EXPECT_EQ(alone.Variables().Get<FactionType>("faction"), FactionType::Vezavid);

    Model::SetupPlayerCommand setup;
    // The experience lifts Vezavid while the team brings in an Empyreal robot, which makes two
    // factions with different levels to choose between.
    setup.GrantVezavidExp = 5000;
    setup.SuppressLevelUpPopups = true;
    setup.DropTeams = {{"empyreal", {{"Jumper", 1, {}, {}}}}};
    SetUpPlayer(setup);
    // Guards the premise: if the experience no longer put Vezavid above Empyreal, the lowest level
    // would not single out Empyreal and the result below would mean nothing.
    ASSERT_GT(Facade().PlayerState().AccountProgression[Model::Faction::Vezavid].Level(),
              Facade().PlayerState().AccountProgression[Model::Faction::Empyreal].Level());
    BehaviourTree& two = Plant(task, "{faction: Hermit}");
    EXPECT_EQ(two.Tick(), TaskStatus::Success);
    EXPECT_EQ(two.Variables().Get<FactionType>("faction"), FactionType::Empyreal);
}

TEST_F(TutorialTasks, APopUpWaitsForItsButtonAndClosesWhenItsTaskIsLeft) {
    BehaviourTree& tree = Plant("{type: MetaTutorShowPopUp, titleLocalizationKey: tutorial_screen_title, "
                                "messageLocalizationKey: tutorial_screen_quests, buttonLocalizationKey: "
                                "tutorial_meta_continue}");
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    // The first tick asks for the pop-up, and the game needs some time of its own before the view
    // can be looked up. The same pause after the click lets the view go away.
    RunFor(0.3F);
    ASSERT_NE(View(GuiMap::PopUpDialog), nullptr);
    // A second tick with the pop-up open and its button untouched must leave the task waiting.
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    Click(GuiMap::PopUpDialog, "Action");
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::PopUpDialog), nullptr);

    // A tree that moves on early still takes its pop-up away.
    BehaviourTree& left = Plant("{type: MetaTutorShowBlockPopUp, titleLocalizationKey: tutorial_screen_title, "
                                "messages: [tutorial_screen_robots, tutorial_screen_upgrades], "
                                "buttonLocalizationKey: tutorial_meta_continue}");
    EXPECT_EQ(left.Tick(), TaskStatus::Running);
    RunFor(0.3F);
    // The pop-up numbers its messages.
    const auto numbers = [this] {
        // The view is looked up on each call and used unchecked, so the pop-up must be open; both
        // uses follow an assertion that it is. Inactive labels are included, so an empty result
        // means that there is no numbered row at all, not even a hidden one.
        std::vector<std::string> shown;
        for (Label* label : View(GuiMap::BlockPopUp)->FindAllInChildren<Label>(Inactive::Include)) {
            if (label->Object().Name() == "Index") {
                shown.push_back(label->Text());
            }
        }
        return shown;
    };
    ASSERT_NE(View(GuiMap::BlockPopUp), nullptr);
    EXPECT_THAT(numbers(), testing::ElementsAre("01", "02"));
    // The button is never clicked here. The tree is stopped and then ticked once more, and the
    // pop-up has to be gone after that although the task did not finish by itself.
    left.Stop();
    left.Tick();
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::BlockPopUp), nullptr);

    // An empty list of messages still gives a pop-up with a working button, so the tutorial cannot
    // get stuck on it.
    BehaviourTree& bare = Plant("{type: MetaTutorShowBlockPopUp, titleLocalizationKey: tutorial_screen_title, "
                                "messages: [], buttonLocalizationKey: tutorial_meta_continue}");
    EXPECT_EQ(bare.Tick(), TaskStatus::Running);
    RunFor(0.3F);
    ASSERT_NE(View(GuiMap::BlockPopUp), nullptr);
    EXPECT_THAT(numbers(), testing::IsEmpty());
    Click(GuiMap::BlockPopUp, "Action");
    EXPECT_EQ(bare.Tick(), TaskStatus::Success);
}

TEST_F(TutorialTasks, TheNicknameDialogEndsItsTaskWhenItCloses) {
    BehaviourTree& tree = Plant("{type: MetaTutorShowChangeNickNameDialog}");
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    RunFor(0.3F);
    ASSERT_TRUE(Service<ChangeNicknameController>().IsOpen());
    // Dismissing the dialog without a new name also ends the task with Success: it waits for the
    // closing, not for a rename.
    Click(GuiMap::ChangeNickname, "Dismiss");
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::ChangeNickname), nullptr);

    // A desktop player is never asked to sign in to the device's games.
    EXPECT_EQ(FirstUpdate("{type: MetaTutorShowPlatformGamesConnectPopUp}"), TaskStatus::Success);
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::ConnectPlatformGamesPopUp), nullptr);
}

TEST_F(TutorialTasks, TheRewardShowsTheTutorialsWeaponAfterTheQueuedScreensAndGrantsNothing) {
    // Counted before any reward is shown, to be compared at the end: showing the weapon must not
    // add another one.
    const auto weapons = Facade().PlayerState().Weapons.size();
    const Maybe<Engine::BlueprintId> weapon = Facade().PlayerState().Config.Value->Tutorial.MetaTutorialWeapon;
    ASSERT_TRUE(weapon);
    // The content gives the player the weapon before the tutorial shows it.
    EXPECT_TRUE(std::ranges::any_of(Facade().PlayerState().Weapons, [&weapon](const Model::Weapon& owned) {
        return owned.Description().Id == *weapon;
    }));

    auto& queue = game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>();
    // This reward enters the queue before the tree is planted, so its screen has to come first and
    // the tutorial's weapon second.
    queue.ShowRewards(Model::RewardsContainer::Single("probe", Model::RewardThingCurrency{Model::Currencies::Soft, 5}),
                      WalletCache::Create(Facade()));
    BehaviourTree& tree = Plant("{type: MetaTutorShowRewards}");
    std::vector<Model::RewardThings> shown;
    bool namedWeapon = false;
    // Each round handles one reward screen. The first tick leads to the currency, the second to
    // the weapon, and the third returns Success and ends the loop. The limit of 4 screens stops a
    // tree that never finishes, and the comparison below then fails.
    while (tree.Tick() == TaskStatus::Running && shown.size() < 4) {
        ASSERT_TRUE(RunUntil([&] { return queue.OpenScreen() != nullptr; }));
        GuiControllerRewardScreen* screen = queue.OpenScreen();
        RunFor(0.1F);
        Click(GuiMap::RewardsScreens::Rewards, "Skip");
        RunFor(0.1F);
        // One list is kept for each screen, so the comparison checks the order of the screens as
        // well as how the rewards are split among them. The cards are read before the claim, while
        // the screen is still open.
        shown.emplace_back();
        for (const GuiControllerRewardItem* card : screen->Cards()) {
            shown.back().push_back(card->RewardThing());
        }
        for (const Label* label : View(GuiMap::RewardsScreens::Rewards)->FindAllInChildren<Label>()) {
            namedWeapon = namedWeapon || label->Text() == "Flak Cannon";
        }
        Click(GuiMap::RewardsScreens::Rewards, "Claim");
        // Waits until this screen is no longer the open one, so that the next round cannot read
        // the same cards twice. The old pointer is only compared here, not followed.
        ASSERT_TRUE(RunUntil([&] { return queue.OpenScreen() != screen; }));
    }
    const std::vector<Model::RewardThings> expected = {{Model::RewardThingCurrency{Model::Currencies::Soft, 5}},
                                                       {Model::RewardThingWeaponUnlock(*weapon)}};
    EXPECT_EQ(shown, expected);
    // The weapon's card has its own name, not a plain gift's.
    EXPECT_TRUE(namedWeapon);
    EXPECT_EQ(tree.Status(), TaskStatus::Success);
    EXPECT_EQ(Facade().PlayerState().Weapons.size(), weapons);
}

TEST_F(TutorialTasks, ASelectionFramesAPublishedElementUntilItIsClosedByItsId) {
    IBusReferences& references = Service<IBusReferences>();
    ASSERT_TRUE(references.Has("reference_hangar"));
    const std::string show = "{type: ShowSelectionGuiRect, rectReferenceId: reference_hangar}";
    const std::string close = "{type: CloseDialogByReference, dialogReferenceId: guiElementSelection}";
    // The second round shows that closing leaves nothing behind that would keep a new frame from
    // opening.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(FirstUpdate(show), TaskStatus::Success);
        RunFor(0.3F);
        SceneObject* frame = View(GuiMap::SelectionElementScreen);
        ASSERT_NE(frame, nullptr);
        EXPECT_THAT(UnboundIds(*frame), testing::IsEmpty());
        if (round == 0) {
            Photograph("element_selection");
        }
        ASSERT_TRUE(references.Has(GuiControllerElementSelectionScreen::GlobalSelectionId));
        // One frame at a time: a tree closes the open one before it frames the next.
        EXPECT_THROW(static_cast<void>(FirstUpdate(show)), Exception);
        // The hole must lie over the hangar tab. One coordinate from each of two corners is
        // compared, with a tolerance of 1.
        const RectTransform& hole = *frame->FindDescendant("Hole")->Find<RectTransform>();
        const RectTransform& tab = *references.Get<RectTransform>("reference_hangar");
        EXPECT_NEAR(hole.WorldCorners()[0].x, tab.WorldCorners()[0].x, 1);
        EXPECT_NEAR(hole.WorldCorners()[2].y, tab.WorldCorners()[2].y, 1);

        EXPECT_EQ(FirstUpdate(close), TaskStatus::Success);
        RunFor(0.3F);
        EXPECT_EQ(View(GuiMap::SelectionElementScreen), nullptr);
        EXPECT_FALSE(references.Has(GuiControllerElementSelectionScreen::GlobalSelectionId));
    }
    // Nothing to close is no fault; an element that no screen published is.
    EXPECT_EQ(FirstUpdate(close), TaskStatus::Success);
    EXPECT_THROW(static_cast<void>(FirstUpdate("{type: ShowSelectionGuiRect, rectReferenceId: reference_none}")),
                 Exception);
}

TEST_F(TutorialTasks, ThePagerReportsEachNewPageAndItsBattleButton) {
    auto pager =
        GuiManagerCompanion::CreateDialog<GuiControllerTutorialScreen>(Service<IGuiManager>(), GuiMap::TutorialScreen);
    // The handlers below hold `steps` and `completed` by reference. Both are declared before
    // `listening`, so they are destroyed after it.
    std::vector<int> steps;
    int completed = 0;
    SubscribeAggregator listening;
    listening.ListenEvent(pager->OnStep,
                          [&steps](const GameEventSimpleArg<int>& step) { steps.push_back(step.Value); });
    listening.ListenEvent(pager->OnComplete, [&completed] { ++completed; });
    RunFor(0.3F);
    SceneObject& view = *View(GuiMap::TutorialScreen);
    const auto shown = [&view](const char* name) { return view.FindDescendant(name)->IsActive(); };
    EXPECT_TRUE(shown("Next"));
    EXPECT_FALSE(shown("Back"));
    EXPECT_FALSE(shown("Battle"));
    EXPECT_TRUE(shown("Robots"));
    // Opening the pager reports no step; only a move to another page does.
    EXPECT_TRUE(steps.empty());
    Photograph("tutorial_pager_first");

    Click(GuiMap::TutorialScreen, "Next");
    Click(GuiMap::TutorialScreen, "Next");
    // Pages count from 0, so two clicks from the first page report 1 and 2. Page 2 is the last,
    // where Next disappears.
    EXPECT_THAT(steps, testing::ElementsAre(1, 2));
    EXPECT_TRUE(shown("Quests"));
    EXPECT_FALSE(shown("Robots"));
    EXPECT_FALSE(shown("Next"));
    EXPECT_TRUE(shown("Back"));
    Photograph("tutorial_pager_last");
    Click(GuiMap::TutorialScreen, "Back");
    Click(GuiMap::TutorialScreen, "Next");
    // Going back is reported like going forward: from page 2, Back adds 1 and Next adds 2 again.
    EXPECT_THAT(steps, testing::ElementsAre(1, 2, 1, 2));
    // Reaching the last page, even twice, does not complete the tutorial. Only the click on Battle
    // does.
    EXPECT_EQ(completed, 0);
    Click(GuiMap::TutorialScreen, "Battle");
    EXPECT_EQ(completed, 1);
    pager->Close();
}

} // namespace
} // namespace Qel::Lumo::Client
