/*
 * Tests the controller that shows rewards left over from a player's absence, without any real
 * screens. PlayAndLeave completes quests and lets their day pass, Show runs the controller to its
 * end, and RecordingQueue keeps the headers and silver sums it was given. The quests come from a
 * small configuration of their own, so the expected amounts are fixed.
 */
#include <gmock/gmock.h>

#include "client/lobby/flow/forgotten_quest_rewards.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/offline_player.h"
#include "client/support/runtime.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using Testing::MetaGame;

/// Keeps what it is asked to show; shows nothing and is never busy. It can fail once.
struct RecordingQueue final : IRewardScreensQueue {
    struct Screen {
        std::string header;
        int soft = 0;
    };

    // These overloads drop what they get. Rewards sent through them would not appear in `shown`,
    // so the tests see only screens made from a RewardsCollection with options.
    void ShowAccountLevelUp(const Model::AccountProgression&, int, const WalletCache&) override {}
    void ShowFactionLevelUp(const Model::AccountProgression&, Model::Faction, int, const WalletCache&) override {}
    void ShowRewards(const Model::RewardsContainer&, const WalletCache&) override {}
    void ShowRewards(const Model::RewardsContainer&, Model::RewardThings, const WalletCache&) override {}
    void ShowRewards(RewardsCollection rewards, RewardScreenViewOptions options, const WalletCache&) override {
        // The flag is cleared before the throw, so just one call fails and later ones are
        // recorded. Nothing is stored for the failed call, which lets a test see which screen was
        // lost.
        if (std::exchange(failsOnce, false)) {
            throw std::runtime_error("the screen cannot be made");
        }
        Screen screen{options.rewardOriginHeaderLocalizationKey.GetOrElse("")};
        for (const auto& entry : rewards) {
            for (const Model::RewardThing& thing : entry.Things) {
                const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing);
                // Only silver is summed; other things and other currencies add nothing. The quests
                // give 100 and 50, which makes 150, while the step's 3 hard currency would leave
                // the sum at 0.
                screen.soft += currency && currency->Currency == Model::Currencies::Soft ? currency->Amount : 0;
            }
        }
        shown.push_back(screen);
    }
    GameEvent<>& OnAllScreensShowed() override { return allShowed; }
    bool HasScreensInQueue() const override { return false; }
    // Finishes at once, as there are no screens to wait for.
    Routine WaitForScreensFinish() const override { co_return; }

    std::vector<Screen> shown;
    bool failsOnce = false;
    GameEvent<> allShowed;
};

/// Two quests of a day for 100 and 50 silver, and an activity step at one claimed quest.
const char* const Chores = R"(
{id: daily_quests, tags: [quest_group], rows: [{schedule/period: Daily, activityReward: chores_activity,
  bag/quests: chore, bag/capacity: 2}]}
---
{id: chores_activity, rows: [{points: 1, reward: step_reward}]}
---
{id: step_reward, tags: [reward], rows: [{group/id: a, thing/category: Currency, thing/name: hard, thing/quantity: 3}]}
---
{id: big, tags: [quest, chore], rows: [{grant/condition: "true", activate/condition: "true", counter/source: Kills(),
  counter/target: 5, reward: hundred, icon: kill, loc/key: hunt}]}
---
{id: small, tags: [quest, chore], rows: [{grant/condition: "true", activate/condition: "true", counter/source: Kills(),
  counter/target: 5, reward: fifty, icon: kill, loc/key: hunt}]}
---
{id: hundred, tags: [reward], rows: [{group/id: a, thing/category: Currency, thing/name: soft, thing/quantity: 100}]}
---
{id: fifty, tags: [reward], rows: [{group/id: a, thing/category: Currency, thing/name: soft, thing/quantity: 50}]}
)";

// Sets the flag only after the controller's own wait has ended, so a wait that hangs shows up as
// false. Both pointers must stay valid for as long as the routine can run.
Routine WaitAndMark(const ForgottenPlayerQuestActivityRewardController* controller, bool* finished) {
    co_yield controller->WaitForFinish();
    *finished = true;
}

class Forgotten : public testing::Test {
protected:
    /// Both quests done; `claimBig` claims the first, which reaches the activity step. Then the day passes away.
    static void PlayAndLeave(MetaGame& game, bool claimBig) {
        game.Execute(Model::CompleteQuestCheatCommand{{}, "big"});
        game.Execute(Model::CompleteQuestCheatCommand{{}, "small"});
        if (claimBig) {
            // One claimed quest is worth the one point that the step asks for, so claiming "big"
            // reaches the activity step but leaves its reward untaken.
            game.Execute(Model::ClaimQuestRewardCommand{.QuestId = "big"});
        }
        // Two days take a daily quest group safely past its end. The quests must be completed
        // before this, while they still belong to the current day.
        game.Clock.Advance(TimeSpan::FromDays(2));
        game.Player();
    }

    /// Runs the controller once to its end, as the main screen does.
    void Show(OfflinePlayer& player) {
        ForgottenPlayerQuestActivityRewardController controller(player, queue, runtime.aggregators);
        controller.TryShowForgottenRewards();
        // The repeated call must add nothing: the tests count the screens, so a second round would
        // show up as duplicates.
        controller.TryShowForgottenRewards();
        bool finished = false;
        // Declared after the controller and the flag, so it is destroyed before them, together
        // with the routine that points at both.
        const std::unique_ptr<IProcessAggregator> host = runtime.aggregators.Create();
        host->Register(WaitAndMark(&controller, &finished));
        runtime.Tick(30);
        EXPECT_TRUE(finished);
        controller.Dispose();
    }

    // Declared first, so it is in place before the other members are built and goes away after
    // them.
    Testing::LogGuard log;
    MetaGame game{Chores};
    Testing::Runtime runtime;
    RecordingQueue queue;
};

TEST_F(Forgotten, QuestsClaimedInAbsenceComeInOneScreenOfTheirSum) {
    PlayAndLeave(game, false);
    OfflinePlayer player(game);
    // Proves that the absence really left both quests to be shown, so a later match cannot come
    // from an empty setup.
    ASSERT_EQ(player.PlayerState().QuestsManager.GetUnclaimedQuests().size(), 2U);
    Show(player);
    ASSERT_FALSE(queue.shown.empty());
    EXPECT_EQ(queue.shown.front().header, "quests_window_completed_header");
    EXPECT_EQ(queue.shown.front().soft, 150);
    // Screens with other headers may follow, so the test counts this header alone instead of the
    // whole list.
    EXPECT_EQ(
        std::ranges::count(queue.shown, std::string("quests_window_completed_header"), &RecordingQueue::Screen::header),
        1);
    // Showing the rewards also clears the list in the game itself, so the next visit has nothing
    // to show again.
    EXPECT_TRUE(game.Player()->QuestsManager.GetUnclaimedQuests().empty());
}

// The step left behind is shown after its claim succeeds; a refused claim shows nothing of it, and the quests'
// screen stays.
TEST_F(Forgotten, AStepLeftBehindIsShownOnlyWhenItsClaimSucceeds) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        // Each case needs a game of its own, because showing the rewards uses them up. The queue
        // belongs to the fixture and is shared by both cases, so it is emptied by hand.
        MetaGame away{Chores};
        queue.shown.clear();
        PlayAndLeave(away, true);
        OfflinePlayer player(away);
        if (refused) {
            // Commands are refused by their type name. Only the claim of the activity step is
            // affected, so the quests' screen is expected in both cases.
            player.refused.insert("ClaimQuestActivityRewardCommand");
        }
        Show(player);
        std::vector<std::string> headers;
        for (const auto& screen : queue.shown) {
            headers.push_back(screen.header);
        }
        if (refused) {
            EXPECT_THAT(headers, testing::ElementsAre("quests_window_completed_header"));
        } else {
            EXPECT_THAT(headers, testing::ElementsAre("quests_window_completed_header",
                                                      "rewards_screen_title_quest_activity_rewards_daily"));
        }
    }
}

// A reward that cannot be shown is logged, the rest still come, and the main screen is not kept waiting.
TEST_F(Forgotten, AScreenThatFailsIsLoggedAndReleasesTheQueue) {
    PlayAndLeave(game, true);
    OfflinePlayer player(game);
    // The quests' screen comes first, so that is the one lost; the single screen recorded must
    // then be the activity step's. Show also checks that the controller still finishes after the
    // failure.
    queue.failsOnce = true;
    Show(player);
    EXPECT_EQ(log.TakeErrors("cannot be shown"), 1);
    ASSERT_EQ(queue.shown.size(), 1U);
    EXPECT_EQ(queue.shown.front().header, "rewards_screen_title_quest_activity_rewards_daily");
}

} // namespace
} // namespace Qel::Lumo::Client
