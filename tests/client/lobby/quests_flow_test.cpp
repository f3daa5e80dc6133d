#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/locked_content.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/quest_screen_state.h"
#include "client/lobby/main/cumulative_reward_widget.h"
#include "client/lobby/main/quests_screen.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/command_gate.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "platform/support/ui_driver.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class Quests : public PicturedGame {
protected:
    /// Each start is a new player.
    void StartAtMainScreen() {
        folder.emplace();
        options.dataFolder = folder->Path();
        options.interceptsLocalGateway = [this](std::shared_ptr<Engine::IGatewayTransport> server) {
            gate = std::make_shared<CommandGate>(std::move(server));
            return gate;
        };
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        Service<ITutorialLockedContentManager>().Unlock(LockableContent::AdditionalQuestTypes);
    }

    /// The active quests of the day's group with the activity track, in the group's order.
    std::vector<Model::PlayerQuest> DailyQuests() {
        std::vector<Model::PlayerQuest> quests;
        for (const Model::PlayerQuestGroup& group : Facade().PlayerState().QuestsManager.Groups()) {
            if (group.QuestType() == Model::QuestType::Daily && group.ActivityReward()) {
                for (const Model::PlayerQuest& quest : group.Quests()) {
                    if (quest.State() == Model::QuestState::Active && !quest.Description().SubscriptionRequired) {
                        quests.push_back(quest);
                    }
                }
            }
        }
        return quests;
    }

    void Complete(const std::string& questId) {
        Await(Facade().ExecuteCommand(Model::CompleteQuestCheatCommand{{}, questId}));
    }

    QuestScreenState& OpenQuests(const QuestTab& tab) {
        Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState, Maybe<QuestTab>(tab));
        EXPECT_TRUE(RunUntil([&] { return View(GuiMap::QuestsScreen) != nullptr; }));
        RunFor(0.3F);
        return dynamic_cast<QuestScreenState&>(*Service<LobbyFsm>().Current());
    }

    RewardScreensQueue& Queue() { return game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>(); }

    /// Skips and claims every reward screen as it opens; gives the silver they showed.
    int ClaimShownSilver() {
        int silver = 0;
        while (RunUntil([&] { return Queue().OpenScreen() != nullptr || !Queue().HasScreensInQueue(); }, 2) &&
               Queue().OpenScreen() != nullptr) {
            GuiControllerRewardScreen* screen = Queue().OpenScreen();
            RunFor(0.1F);
            Click(GuiMap::RewardsScreens::Rewards, "Skip");
            RunFor(0.1F);
            for (const GuiControllerRewardItem* card : screen->Cards()) {
                if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&card->RewardThing())) {
                    silver += currency->Currency == Model::Currencies::Soft ? currency->Amount : 0;
                }
            }
            Click(GuiMap::RewardsScreens::Rewards, "Claim");
            EXPECT_TRUE(RunUntil([&] { return Queue().OpenScreen() != screen; }));
        }
        return silver;
    }

    /// Reads the facade's error dialog, as the player would.
    void DismissRefusal() {
        EXPECT_EQ(log.TakeErrors("Refused by the test"), 1);
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
        Click(GuiMap::PopUpDialog, "Action");
        RunFor(0.3F);
    }

    int Silver() { return Facade().PlayerState().Wallet.Get(Model::Currencies::Soft); }

    std::shared_ptr<CommandGate> gate;
    std::optional<TemporaryFolder> folder;
};

constexpr const char* FirstCardClaim = "Quests/List/Viewport/Items/QuestCard(Clone)/Done/Claim";

// A done quest comes first on its tab. Its claim, pressed twice, is sent once; the reward screen shows what the wallet
// gains. A claim that the server refuses shows no reward, and the tab is rebuilt from what the server kept.
TEST_F(Quests, AClaimShowsItsRewardOnlyWhenTheServerGrantsIt) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        StartAtMainScreen();
        const std::vector<Model::PlayerQuest> daily = DailyQuests();
        ASSERT_GE(daily.size(), 2U);
        const std::string done = daily.back().Id();
        Complete(done);
        if (refused) {
            gate->refused.insert("ClaimQuestRewardCommand");
        }
        OpenQuests(QuestTab::Daily());
        const int silver = Silver();

        Click(GuiMap::QuestsScreen, FirstCardClaim);
        Click(GuiMap::QuestsScreen, FirstCardClaim);
        RunFor(0.5F);
        EXPECT_EQ(gate->Sent("ClaimQuestRewardCommand"), 1);
        if (refused) {
            DismissRefusal();
            EXPECT_EQ(ClaimShownSilver(), 0);
            EXPECT_FALSE(Queue().HasScreensInQueue());
            EXPECT_EQ(Silver(), silver);
            EXPECT_EQ(Facade().PlayerState().QuestsManager.GetQuest(done).State(), Model::QuestState::CanCollect);
        } else {
            const int shown = ClaimShownSilver();
            EXPECT_GT(shown, 0);
            EXPECT_EQ(Silver() - silver, shown);
            EXPECT_EQ(Facade().PlayerState().QuestsManager.GetQuest(done).State(), Model::QuestState::Collected);
        }
        EXPECT_EQ(game->LobbyStateName(), "QuestScreenState");
        game.reset();
    }
}

// A main quest to collect opens the quests on its group's tab. With the new player's chain of main quests claimed and
// every other quest done, the main screen's quest is one of another tab than the first.
TEST_F(Quests, AMainQuestToCollectOpensTheQuestsOnItsGroupsTab) {
    StartAtMainScreen();
    const auto firstOfMainChain = [this]() -> Maybe<Model::PlayerQuest> {
        const SharedPlayer player = Facade().SharedPlayerState();
        for (const Model::PlayerQuestGroup& group : player->QuestsManager.Groups()) {
            for (const Model::PlayerQuest& quest : group.Quests()) {
                if (group.QuestType() == Model::QuestType::Unique &&
                    (quest.State() == Model::QuestState::Active || quest.State() == Model::QuestState::CanCollect)) {
                    return quest;
                }
            }
        }
        return {};
    };
    while (const Maybe<Model::PlayerQuest> quest = firstOfMainChain()) {
        if (quest->State() == Model::QuestState::Active) {
            Complete(quest->Id());
        }
        Await(Facade().ExecuteCommand(Model::ClaimQuestRewardCommand{.QuestIds = std::vector{quest->Id()}}));
    }
    std::vector<std::string> others;
    std::vector<QuestTab> collectable;
    for (const Model::PlayerQuestGroup& group : Facade().SharedPlayerState()->QuestsManager.Groups()) {
        for (const Model::PlayerQuest& quest : group.Quests()) {
            if (quest.State() == Model::QuestState::Active && !quest.Description().SubscriptionRequired) {
                others.push_back(quest.Id());
                collectable.push_back(QuestTabExtensions::ToQuestTab(group.QuestType()));
            }
        }
    }
    for (const std::string& quest : others) {
        Complete(quest);
    }
    ASSERT_FALSE(collectable.empty());
    ASSERT_TRUE(std::ranges::find(collectable, QuestTab::Main()) == collectable.end());
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    RunFor(0.5F);

    Click(GuiMap::MainScreen, "Quests/Part");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::QuestsScreen) != nullptr; }));
    const auto& state = dynamic_cast<QuestScreenState&>(*Service<LobbyFsm>().Current());
    ASSERT_TRUE(state.Screen()->CurrentTab().HasValue());
    EXPECT_NE(*state.Screen()->CurrentTab(), QuestTab::Main());
    EXPECT_TRUE(std::ranges::find(collectable, *state.Screen()->CurrentTab()) != collectable.end());
}

// A tab asked for that the screen does not list (a player without the daily quests is asked for the daily tab, say)
// opens the tab that the screen opens when asked for none.
TEST_F(Quests, ATabThatIsNotListedOpensTheOneOfNoChoice) {
    StartAtMainScreen();
    const auto shownTab = [this](const Maybe<QuestTab>& asked) {
        Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState, asked);
        EXPECT_TRUE(RunUntil([&] { return View(GuiMap::QuestsScreen) != nullptr; }));
        RunFor(0.3F);
        return dynamic_cast<QuestScreenState&>(*Service<LobbyFsm>().Current()).Screen()->CurrentTab();
    };
    const Maybe<QuestTab> unasked = shownTab({});
    ASSERT_TRUE(unasked.HasValue());
    EXPECT_EQ(shownTab(QuestTab::EventTab("no_such_event")), unasked);
}

// Two claimed daily quests reach the first step of the daily track. Its claim shows the step's reward once the server
// has granted it, and nothing of it when the server refuses.
TEST_F(Quests, AnActivityRewardIsShownOnlyWhenItsClaimSucceeds) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        StartAtMainScreen();
        for (const Model::PlayerQuest& quest : DailyQuests()) {
            Complete(quest.Id());
            Await(Facade().ExecuteCommand(Model::ClaimQuestRewardCommand{.QuestId = quest.Id()}));
        }
        if (refused) {
            gate->refused.insert("ClaimQuestActivityRewardCommand");
        }
        QuestScreenState& state = OpenQuests(QuestTab::Daily());
        ASSERT_TRUE(View(GuiMap::QuestsScreen)->FindDescendant("Activity/Card")->IsActive());
        const auto claimedSteps = [&] {
            for (const Model::PlayerQuestGroup& group : Facade().PlayerState().QuestsManager.Groups()) {
                if (group.QuestType() == Model::QuestType::Daily && group.ActivityReward()) {
                    return group.ActivityReward()->ClaimedEntries();
                }
            }
            return -1;
        };
        ASSERT_EQ(claimedSteps(), 0);

        Click(GuiMap::QuestsScreen, "Activity/Card/Claim");
        Click(GuiMap::QuestsScreen, "Activity/Card/Claim");
        RunFor(0.5F);
        EXPECT_EQ(gate->Sent("ClaimQuestActivityRewardCommand"), 1);
        if (refused) {
            DismissRefusal();
            EXPECT_FALSE(Queue().HasScreensInQueue());
            EXPECT_EQ(claimedSteps(), 0);
        } else {
            EXPECT_TRUE(RunUntil([&] { return Queue().OpenScreen() != nullptr; }));
            ClaimShownSilver();
            EXPECT_EQ(claimedSteps(), 1);
        }
        EXPECT_NE(state.Screen(), nullptr);
        game.reset();
    }
}

// Each tab replaces the cards of the last; the guidance's highlights then reach only the cards that are shown, however
// often the tabs are clicked. An activity step that is not reached offers no claim.
TEST_F(Quests, TheTabsCanBeClickedOverAndOver) {
    StartAtMainScreen();
    OpenQuests(QuestTab::Main());
    auto& highlights = Service<IContentHighlightController>();
    const std::string daily = DailyQuests().front().Id();
    // The season's tab says in days how long the season still runs (it ends on 2028-01-01).
    RunFor(0.1F);
    EXPECT_EQ(View(GuiMap::QuestsScreen)->FindDescendant("Tabs")->Child(0).FindDescendant("Left")->Get<Label>().Text(),
              "726d");
    for (int round = 0; round < 3; ++round) {
        const SceneObject& tabs = *View(GuiMap::QuestsScreen)->FindDescendant("Tabs");
        ASSERT_EQ(tabs.ChildCount(), 4) << "the season's, the main, the daily and the weekly tab";
        for (int tab = 0; tab < tabs.ChildCount(); ++tab) {
            Testing::UiDriver(World(), [this] {
                game->Frame(FrameSeconds, false);
            }).Click(*Ref<SceneObject>(&tabs.Child(tab)));
            highlights.NewQuest().Set(daily);
            highlights.CompletedQuest().Set({});
            RunFor(0.1F);
        }
    }
    EXPECT_EQ(game->LobbyStateName(), "QuestScreenState");
    EXPECT_NE(View(GuiMap::QuestsScreen)->FindDescendant("QuestCard(Clone)"), nullptr);

    // A step that is not reached cannot be claimed: its button sends nothing.
    OpenQuests(QuestTab::Daily());
    Click(GuiMap::QuestsScreen, "Activity/Card/Claim");
    RunFor(0.3F);
    EXPECT_EQ(gate->Sent("ClaimQuestActivityRewardCommand"), 0);
}

// The cards offer no re-roll, so it is driven as its button would. The pop-up tells the swaps left of the group; its
// confirmation replaces the quest by another and counts one swap.
TEST_F(Quests, AReRollReplacesTheQuestAndCountsOne) {
    StartAtMainScreen();
    const Model::PlayerQuest swapped = DailyQuests().front();
    const auto swapsLeft = [&] {
        for (const Model::PlayerQuestGroup& group : Facade().PlayerState().QuestsManager.Groups()) {
            if (group.Description().Id == swapped.GroupId()) {
                return group.ReRollsUsage()->Remains();
            }
        }
        return -1;
    };
    const int before = swapsLeft();
    ASSERT_GT(before, 0);
    QuestScreenState& state = OpenQuests(QuestTab::Daily());
    state.HandleRerollClicked(swapped);
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::QuestRerollConfirmationPopUp) != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::QuestRerollConfirmationPopUp)->FindDescendant("Left/Amount")->Find<Label>()->Text(),
              ToText(before));
    Click(GuiMap::QuestRerollConfirmationPopUp, "Confirm");
    ASSERT_TRUE(RunUntil([&] { return gate->Sent("ReRollQuestCommand") == 1 && View(GuiMap::QuestsScreen); }));
    RunFor(0.5F);
    EXPECT_EQ(View(GuiMap::QuestRerollConfirmationPopUp), nullptr);
    EXPECT_EQ(swapsLeft(), before - 1);
    const std::vector<Model::PlayerQuest> after = DailyQuests();
    EXPECT_EQ(std::ranges::count(after, swapped.Id(), &Model::PlayerQuest::Id), 0);
    EXPECT_EQ(game->LobbyStateName(), "QuestScreenState");
}

// Each tab refills the list: the highlights of the cards that went must go with them, or the next refill writes to
// them (a walk of the lobby crashed here; the asan build sees it at once).
TEST_F(Quests, SwitchingTabsAgainAndAgainForgetsTheCardsThatWent) {
    StartAtMainScreen();
    OpenQuests(QuestTab::Daily());
    const auto tabs = [&] { return View(GuiMap::QuestsScreen)->FindDescendant("Tabs")->Children(); };
    ASSERT_GE(tabs().size(), 2U);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t tab = 0; tab < tabs().size(); ++tab) {
            Testing::UiDriver(World(), [this] {
                game->Frame(FrameSeconds, false);
            }).Click(*Ref<SceneObject>(tabs()[tab]));
            RunFor(0.2F);
        }
    }
    EXPECT_NE(View(GuiMap::QuestsScreen), nullptr);
}

// When the day's quests renew, the open screen refreshes the player. A command still on its way then (the player's,
// say) has the refresh wait for it rather than be refused beside it. The clock stands still but where it is moved.
TEST_F(Quests, TheRefreshAtTheRenewalWaitsForACommandOnItsWay) {
    ManualClock& clock = StopTheClock();
    StartAtMainScreen();
    const auto dailyRenewal = [this] {
        Maybe<DateTime> next;
        for (const Model::PlayerQuestGroup& group : Facade().PlayerState().QuestsManager.Groups()) {
            if (const Maybe<DateTime> renewal = group.GetNextGenerationTime(Facade().Now());
                renewal && group.QuestType() == Model::QuestType::Daily) {
                next = next ? std::min(*next, *renewal) : renewal;
            }
        }
        return next;
    };
    const Maybe<DateTime> renewal = dailyRenewal();
    ASSERT_TRUE(renewal.HasValue());
    clock.Advance(*renewal - Facade().Now() - TimeSpan::FromSeconds(3));
    OpenQuests(QuestTab::Daily());

    RunWhileACommandIsOnItsWay(*gate, 4);
    ASSERT_TRUE(RunUntil([&] { return dailyRenewal().GetOrElse(*renewal) > *renewal; }));
    ASSERT_TRUE(RunToLobbyState("QuestScreenState"));
    EXPECT_TRUE(RunUntil([&] { return View(GuiMap::QuestsScreen) != nullptr; }));
}

// The daily quests renew at midnight and the weekly ones on Monday (UTC): on a Thursday morning the weekly countdown
// still has days to run, and says so before its hours.
TEST_F(Quests, EachKindCountsDownToItsOwnRenewal) {
    ManualClock& clock = StopTheClock();
    StartAtMainScreen();
    clock.Advance(DateTime(2026, 1, 8, 10, 57, 30) - Facade().Now());
    const auto left = [&] {
        return View(GuiMap::QuestsScreen)->FindDescendant("Info/Renewal/Left")->Get<Label>().Text();
    };
    OpenQuests(QuestTab::Weekly());
    EXPECT_EQ(left(), "3d 13:02:30");
    Photograph("quests_weekly");
    OpenQuests(QuestTab::Daily());
    EXPECT_EQ(left(), "13:02:30");
}

} // namespace
} // namespace Qel::Lumo::Client
