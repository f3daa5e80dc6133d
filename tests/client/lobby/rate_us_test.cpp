/*
 * Drives the lobby's rating question through a running game: when it opens, what each answer leads
 * to, and what is counted and reported. The tests set the player's battle count by a cheat command
 * and enter the lobby, then read the open views, the player's RateUs state, the analytics values
 * and the links opened. A player's data outlives a restart within one test, so a later start
 * builds on the answers given before it.
 */
#include "backend/host/local_gateway.h"
#include "base/clock.h"
#include "base/files.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/main/rate_us.h"
#include "client/support/running_game.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/url_opener.h"

namespace Qel::Lumo::Client {
namespace {

struct Links final : IUrlOpener {
    // Records the address instead of leaving the game; true tells the caller that the link was
    // opened.
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class RateUs : public RunningGame {
protected:
    /// Starts the game with the player's battles at that count; the question, if it comes, comes at the lobby's entry.
    void StartWithBattles(int battles) {
        // The command needs a running game, and the count must be in place before Launch, because
        // the question is decided as the lobby is entered.
        Start();
        Await(Facade().ExecuteCommand(Model::SetBattlesCountCommand{{}, battles}));
        Launch();
        World().Lend<IUrlOpener>(links);
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        // Gives the question time to open, so that a missing dialog afterwards means it was not
        // asked.
        RunFor(0.3F);
    }

    // Resolved on each call, so it belongs to the lobby of the latest launch.
    RateUsManager& Manager() { return game->Lobby()->Container()->Container().Resolve<RateUsManager>(); }
    const Model::RateUs& State() { return Facade().PlayerState().RateUs; }

    // Nothing clears the list between launches: its size counts every link since the test began.
    Links links;
};

TEST_F(RateUs, ComesAtFiveBattlesWithFiveStarsAndAfterLaterNeedsFiveMoreBattles) {
    StartWithBattles(4);
    EXPECT_EQ(View(GuiMap::RateUsDialog), nullptr);

    StartWithBattles(5);
    ASSERT_NE(View(GuiMap::RateUsDialog), nullptr);
    GuiControllerRateUsDialog& dialog = *Manager().RateUsDialog();
    EXPECT_EQ(dialog.Stars().SelectedStarsCount.Value(), 5);
    EXPECT_TRUE(dialog.IsSubmitEnabled());
    EXPECT_EQ(State().ShowCount(), 1) << "counted as it opens";
    Click(GuiMap::RateUsDialog, "Later");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RateUsDialog) == nullptr; }));
    // A single value also shows that closing the dialog was reported once.
    EXPECT_EQ(analytics->Values("window_result", "result"), std::vector<std::string>{"later"});
    EXPECT_EQ(analytics->Values("window_result", "window"), std::vector<std::string>{GuiMap::RateUsDialog});

    // Ten battles, but the last question was less than 48 hours ago.
    StartWithBattles(10);
    EXPECT_EQ(View(GuiMap::RateUsDialog), nullptr);
    EXPECT_EQ(State().ShowCount(), 1);
}

// Asked at 5 battles 49 hours before the game's clock: 9 battles are too few, 10 bring the question back.
TEST_F(RateUs, AfterLaterComesBackAtTenBattlesAndFortyEightHours) {
    {
        // 11:00 on 3 January plus 49 hours is noon on 5 January, one hour past the 48 that must go
        // by.
        ManualClock clock(DateTime(2026, 1, 3, 11));
        const ScopedClock scoped(clock);
        // Plays the earlier session without a game, on the folder the game opens later; the block
        // ends the client and the clock before that.
        Engine::GatewayClient client(
            Backend::OpenLocalGateway(data.Path(), Backend::LoadGameMeta(Files::ContentFolder())));
        Engine::PlayerManager manager(client, Engine::NullGatewayClientConfigCache::Instance());
        manager.Auth({Engine::InternalAuthFactor("device")}).Result();
        manager.ExecuteCommand(Model::SetBattlesCountCommand{{}, 5}).Result();
        // Counts a showing as the dialog would. It follows the battles, so the question is on
        // record at 5 and is next due at 10.
        manager.ExecuteCommand(Model::RateUsIncCommand{}).Result();
    }
    options.dataFolder = data.Path();
    StartWithBattles(9);
    EXPECT_EQ(View(GuiMap::RateUsDialog), nullptr);
    EXPECT_EQ(State().ShowCount(), 1);
    StartWithBattles(10);
    EXPECT_NE(View(GuiMap::RateUsDialog), nullptr);
    EXPECT_EQ(State().ShowCount(), 2);
}

// The lobby's entry runs tasks of the facade of its own, which refuses a second one: the question's count waits.
TEST_F(RateUs, CountsTheQuestionOnceTheFacadeIsFree) {
    // Four battles bring no question at the entry, and the fifth is added inside the lobby, so
    // only TryShow below can open it.
    StartWithBattles(4);
    Await(Facade().ExecuteCommand(Model::SetBattlesCountCommand{{}, 5}));
    // Left running on purpose: the facade is still busy when TryShow wants to send its count.
    const Task<SharedPlayer> busy = Facade().Get(true, true);
    Manager().TryShow();
    ASSERT_NE(Manager().RateUsDialog(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return busy.IsCompleted() && State().ShowCount() == 1; }));
    // The waiting count must not make the facade's earlier task fail either.
    EXPECT_TRUE(busy.IsCompletedSuccessfully());
}

// The main screen's own pop-ups come first, the offers among them: the question waits until the last has closed.
TEST_F(RateUs, WaitsUntilTheMainScreensPopUpsHaveClosed) {
    Start();
    Model::SetupPlayerCommand setup;
    setup.GrantVezavidExp = 100000;
    setup.FinishMetaTutor = true;
    setup.SuppressLevelUpPopups = true;
    Await(Facade().ExecuteCommand(setup));
    StartWithBattles(5);
    ASSERT_NE(View(GuiMap::OffersPopUp), nullptr);
    EXPECT_EQ(View(GuiMap::RateUsDialog), nullptr);
    // A question that is still waiting is not counted as shown.
    EXPECT_EQ(State().ShowCount(), 0);
    // Closing one offer may bring up another, so this goes on until none is open.
    while (View(GuiMap::OffersPopUp) != nullptr) {
        Click(GuiMap::OffersPopUp, "Back");
        RunFor(0.3F);
    }
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RateUsDialog) != nullptr; }));
    EXPECT_TRUE(RunUntil([&] { return State().ShowCount() == 1; }));
}

TEST_F(RateUs, FewStarsLeadToALetterAndThanksAndTheQuestionNeverReturns) {
    StartWithBattles(5);
    ASSERT_NE(Manager().RateUsDialog(), nullptr);
    Manager().RateUsDialog()->SetSelectedStars(0);
    EXPECT_FALSE(Manager().RateUsDialog()->IsSubmitEnabled());
    // The stars share this name; the click lands on the first, which selects one star.
    Click(GuiMap::RateUsDialog, "Star(Clone)");
    EXPECT_EQ(Manager().RateUsDialog()->Stars().SelectedStarsCount.Value(), 1);
    Manager().RateUsDialog()->SetSelectedStars(3);
    RunFor(0.2F);
    Click(GuiMap::RateUsDialog, "Submit");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::FeedbackDialog) != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(analytics->Values("window_result", "result"), std::vector<std::string>{"rate3"});
    Click(GuiMap::FeedbackDialog, "Submit");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RateUsThanksDialog) != nullptr; }));
    // Three stars open the letter alone, with no store page beside it.
    ASSERT_EQ(links.opened.size(), 1U);
    EXPECT_TRUE(links.opened[0].starts_with("mailto:")) << links.opened[0];
    EXPECT_NE(links.opened[0].find("?subject=Feedback&body=PlayerId%3A%20"), std::string::npos) << links.opened[0];
    RunFor(0.3F);
    Click(GuiMap::RateUsThanksDialog, "Ok");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RateUsThanksDialog) == nullptr; }));
    EXPECT_TRUE(State().Completed());

    StartWithBattles(50);
    EXPECT_EQ(View(GuiMap::RateUsDialog), nullptr);
}

TEST_F(RateUs, FiveStarsThankAndOpenThisPlatformsStorePageAndReportTheSecondsOpen) {
    StartWithBattles(5);
    ASSERT_NE(Manager().RateUsDialog(), nullptr);
    RunFor(3.5F);
    Click(GuiMap::RateUsDialog, "Submit");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RateUsThanksDialog) != nullptr; }));
    EXPECT_EQ(View(GuiMap::FeedbackDialog), nullptr);
    EXPECT_EQ(links.opened, std::vector<std::string>{"https://lumo.example/store/pc"});
    EXPECT_EQ(analytics->Values("window_result", "result"), std::vector<std::string>{"rate5"});
    const std::vector<std::string> seconds = analytics->Values("window_result", "time_spend");
    ASSERT_EQ(seconds.size(), 1U);
    // The dialog is open for the 3.5 seconds above and at most 0.3 from the start, about 3.8 in
    // all, hence 3 or 4.
    EXPECT_GE(std::stoi(seconds[0]), 3);
    EXPECT_LE(std::stoi(seconds[0]), 4);
}

} // namespace
} // namespace Qel::Lumo::Client
