#include <map>

#include "backend/host/local_gateway.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/scope_exit.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/locked_content.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/weekly_calendar_state.h"
#include "client/lobby/main/calendar_screen.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/command_gate.h"
#include "client/support/running_game.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Client {
namespace {

using Balances = std::map<std::string, int>;

class Calendars : public RunningGame {
protected:
    /// Before the game starts (its clock stands at 2026-01-05 12:00), the player claimed the first day of each
    /// calendar two days ago and came back the next day: streak 3, 1 claimed.
    static void PlayTwoDaysAgo(const std::filesystem::path& folder) {
        ManualClock clock(DateTime(2026, 1, 3, 11));
        const ScopedClock scoped(clock);
        Engine::GatewayClient client(Backend::OpenLocalGateway(folder, Backend::LoadGameMeta(Files::ContentFolder())));
        Engine::PlayerManager manager(client, Engine::NullGatewayClientConfigCache::Instance());
        manager.Auth({Engine::InternalAuthFactor("device")}).Result();
        for (const char* calendar : {"weekly_calendar", "season_calendar"}) {
            manager.ExecuteCommand(Model::ClaimWeeklyCalendarRewardsCommand::Create(calendar)).Result();
        }
        clock.Advance(TimeSpan::FromHours(25));
        manager.Get(true).Result();
    }

    /// Starts the game in that folder after `PlayTwoDaysAgo`, with a gate in front of the meta server.
    const std::shared_ptr<CommandGate>& StartTwoDaysOn(const TemporaryFolder& folder) {
        options.dataFolder = folder.Path();
        const std::shared_ptr<CommandGate>& gate = GateCommands();
        PlayTwoDaysAgo(folder.Path());
        Start();
        return gate;
    }

    DiContainer& Lobby() { return game->Lobby()->Container()->Container(); }

    /// Starts the game with a gate in front of the meta server and its clock stopped, and once the main screen is up
    /// with the calendars open to the player, moves the clock to three seconds before the calendars' day turns.
    const std::shared_ptr<CommandGate>& StartBeforeTheTurnOfTheDay() {
        ManualClock& clock = StopTheClock();
        const std::shared_ptr<CommandGate>& gate = GateCommands();
        Start();
        EXPECT_TRUE(RunToLobbyState("MainScreenState"));
        Service<ITutorialLockedContentManager>().Unlock(LockableContent::WeeklyCalendar);
        const Maybe<TimeSpan> untilUpdate = SubscriptionCalendarExtensions::GetTimeSpanToUpdateCalendars(Facade());
        EXPECT_TRUE(untilUpdate.HasValue());
        if (untilUpdate.HasValue()) {
            clock.Advance(*untilUpdate - TimeSpan::FromSeconds(3));
        }
        return gate;
    }

    /// Skips and claims each reward and level-up screen as it opens, until none is left; gives the currencies that
    /// the reward screens showed.
    Balances ClaimAllShown() {
        Balances shown;
        auto& queue = Lobby().Resolve<RewardScreensQueue>();
        EXPECT_TRUE(RunUntil([&] { return queue.HasScreensInQueue(); }));
        while (RunUntil([&] { return queue.OpenScreen() != nullptr || !queue.HasScreensInQueue(); }) &&
               queue.OpenScreen() != nullptr) {
            GuiControllerRewardScreen* screen = queue.OpenScreen();
            const bool isLevelUp = View(GuiMap::RewardsScreens::LevelUp) != nullptr;
            const char* path = isLevelUp ? GuiMap::RewardsScreens::LevelUp : GuiMap::RewardsScreens::Rewards;
            RunFor(0.1F);
            Click(path, "Skip");
            RunFor(0.1F);
            for (const GuiControllerRewardItem* card : screen->Cards()) {
                if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&card->RewardThing());
                    currency && !isLevelUp) {
                    shown[currency->Currency.Name()] += currency->Amount;
                }
            }
            Click(path, "Claim");
            EXPECT_TRUE(RunUntil([&] { return queue.OpenScreen() != screen; }));
        }
        return shown;
    }
};

// Entering the lobby, a player with a day to claim meets the calendars first; leaving them claims it and opens the main
// screen.
TEST_F(Calendars, TheLobbyOpensOnTheCalendarsWhileADayWaitsAndGoesOnToTheMainScreen) {
    const TemporaryFolder folder;
    StartTwoDaysOn(folder);
    ASSERT_TRUE(RunToLobbyState("WeeklyCalendarState"));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }));
    EXPECT_EQ(Facade().PlayerState().WeeklyCalendar()->ClaimedStreak(), 1);
    RunFor(0.3F);

    Click(GuiMap::WeeklyCalendarScreen, "Back");
    EXPECT_FALSE(ClaimAllShown().empty());
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "MainScreenState"; }));
    EXPECT_EQ(View(GuiMap::WeeklyCalendarScreen), nullptr);
    EXPECT_EQ(Facade().PlayerState().WeeklyCalendar()->ClaimedStreak(), 3);
}

// One press claims every reached day of every calendar, a command each, and what the screens showed is what the
// wallet gained. Claim stays on the calendar; Back leaves it, once the screens are closed. A claim that the server
// refuses shows nothing, and the calendar is claimed later as it stood.
TEST_F(Calendars, OnePressClaimsTheReachedDaysAndShowsWhatTheWalletGains) {
    for (const auto& [button, refused] :
         {std::pair("Claim", false), std::pair("Back", false), std::pair("Claim", true)}) {
        SCOPED_TRACE(Format("{0}{1}", button, refused ? ", refused" : ""));
        const TemporaryFolder folder;
        const std::shared_ptr<CommandGate>& gate = StartTwoDaysOn(folder);
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        const Model::PlayerWeeklyCalendar before = *Facade().PlayerState().WeeklyCalendar();
        ASSERT_EQ(before.Streak(), 3);
        ASSERT_EQ(before.ClaimedStreak(), 1);
        const SharedPlayer wallet = Facade().SharedPlayerState();
        if (refused) {
            gate->refused.insert("ClaimWeeklyCalendarRewardsCommand");
        }

        Service<ITutorialLockedContentManager>().Unlock(LockableContent::WeeklyCalendar);
        Service<LobbyFsm>().ToState(LobbyStateId::WeeklyCalendarState,
                                    WeeklyCalendarOpenData(false, "weekly_calendar", LobbyStateId::MainScreenState));
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }))
            << game->StateName() << " " << game->LobbyStateName();
        RunFor(0.3F);
        const SceneObject& days = *View(GuiMap::WeeklyCalendarScreen)->FindDescendant("Days");
        ASSERT_EQ(days.ChildCount(), static_cast<int>(before.Description().Entries.size()));
        std::vector<bool> waiting;
        for (const SceneObject* day : days.Children()) {
            waiting.push_back(day->FindDescendant("Current")->IsActive());
        }
        EXPECT_THAT(waiting, testing::ElementsAre(false, true, true, false, false, false, false));

        Click(GuiMap::WeeklyCalendarScreen, button);
        if (refused) {
            ASSERT_TRUE(RunUntil([&] { return gate->Sent("ClaimWeeklyCalendarRewardsCommand") > 0; }));
            for (int refusals = 0; refusals < gate->Sent("ClaimWeeklyCalendarRewardsCommand"); ++refusals) {
                ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
                Click(GuiMap::PopUpDialog, "Action");
                RunFor(0.3F);
            }
            EXPECT_EQ(log.TakeErrors("Refused by the test"), gate->Sent("ClaimWeeklyCalendarRewardsCommand"));
            RunFor(1);
            EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards), nullptr) << "nothing was granted";
            EXPECT_EQ(Facade().PlayerState().WeeklyCalendar()->ClaimedStreak(), 1);
            EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), wallet->Wallet.Get(Model::Currencies::Soft));
            EXPECT_EQ(game->LobbyStateName(), "WeeklyCalendarState");
            game.reset();
            continue;
        }
        const Balances shown = ClaimAllShown();
        RunFor(0.3F);
        const Model::LumoPlayer& after = Facade().PlayerState();
        int claimed = 0;
        for (std::size_t at = 0; at < after.WeeklyCalendars.size(); ++at) {
            claimed += after.WeeklyCalendars[at].ClaimedStreak() > wallet->WeeklyCalendars[at].ClaimedStreak() ? 1 : 0;
        }
        EXPECT_GE(claimed, 1);
        EXPECT_EQ(gate->Sent("ClaimWeeklyCalendarRewardsCommand"), claimed) << "one press, a command a calendar";
        EXPECT_EQ(after.WeeklyCalendar()->ClaimedStreak(), 3);
        Balances gained;
        std::vector<Engine::Currency> currencies(Model::Currencies::All.begin(), Model::Currencies::All.end());
        for (const auto& [currency, amount] : shown) {
            currencies.emplace_back(currency);
        }
        for (const Engine::Currency& currency : currencies) {
            if (const int change = after.Wallet.Get(currency) - wallet->Wallet.Get(currency)) {
                gained[currency.Name()] = change;
            }
        }
        EXPECT_EQ(shown, gained);
        EXPECT_FALSE(shown.empty());
        if (std::string_view(button) == "Back") {
            EXPECT_TRUE(RunToLobbyState("MainScreenState"));
            EXPECT_EQ(View(GuiMap::WeeklyCalendarScreen), nullptr);
        } else {
            EXPECT_EQ(game->LobbyStateName(), "WeeklyCalendarState");
            EXPECT_NE(View(GuiMap::WeeklyCalendarScreen), nullptr);
        }
        game.reset();
    }
}

// A level-up that is not yet marked as seen (its mark was refused, say) is marked at the next change of the player.
// When that change is the first calendar's claim, the mark waits for the claims of the others, which follow at once,
// and is neither refused beside them nor refuses them.
TEST_F(Calendars, ALevelUpMarkedAsSeenMeanwhileWaitsForTheClaimsOfEveryCalendar) {
    const TemporaryFolder folder;
    const std::shared_ptr<CommandGate>& gate = StartTwoDaysOn(folder);
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    const auto claimable = [this] {
        return std::ranges::count_if(Facade().PlayerState().WeeklyCalendars, [this](const auto& calendar) {
            return SubscriptionCalendarExtensions::CanClaimCalendarReward(Facade(), calendar);
        });
    };
    ASSERT_EQ(claimable(), 2);
    LevelUpControllerSetup::SetDisableMessagesInCurrentSession(true);
    const ScopeExit shows([] { LevelUpControllerSetup::SetDisableMessagesInCurrentSession(false); });
    const auto& vezavid = Facade().PlayerState().AccountProgression[Model::Faction::Vezavid];
    const int missing = vezavid.ExpToLevel(vezavid.Level() + 1);
    Await(Facade().ExecuteCommand(Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, missing, true)));
    Service<ITutorialLockedContentManager>().Unlock(LockableContent::WeeklyCalendar);
    Service<LobbyFsm>().ToState(LobbyStateId::WeeklyCalendarState,
                                WeeklyCalendarOpenData(false, "weekly_calendar", LobbyStateId::MainScreenState));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }));
    RunFor(0.3F);
    ASSERT_EQ(gate->Sent("SetLastViewedLevelUpCommand"), 0);
    LevelUpControllerSetup::SetDisableMessagesInCurrentSession(false);

    Click(GuiMap::WeeklyCalendarScreen, "Claim");
    ClaimAllShown();
    RunFor(0.3F);
    EXPECT_EQ(gate->Sent("ClaimWeeklyCalendarRewardsCommand"), 2);
    EXPECT_EQ(claimable(), 0);
    const Model::AccountProgression& progression = Facade().PlayerState().AccountProgression;
    EXPECT_EQ(gate->Sent("SetLastViewedLevelUpCommand"), 2) << "the faction's and the account's";
    EXPECT_EQ(progression[Model::Faction::Vezavid].LastViewedLevelUp(), progression[Model::Faction::Vezavid].Level());
    EXPECT_EQ(progression.LastViewedLevelUp(), progression.Level());
}

// The open calendar refreshes the player when its day turns. A command still on its way then (the player's, say) has
// the refresh wait for it rather than be refused beside it. The clock stands still but where it is moved.
TEST_F(Calendars, TheRefreshAtTheTurnOfTheDayWaitsForACommandOnItsWay) {
    const std::shared_ptr<CommandGate>& gate = StartBeforeTheTurnOfTheDay();
    ASSERT_FALSE(HasFailure());
    Service<LobbyFsm>().ToState(LobbyStateId::WeeklyCalendarState,
                                WeeklyCalendarOpenData::GuaranteeShowScreen(LobbyStateId::MainScreenState));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }));
    RunFor(0.3F);

    RunWhileACommandIsOnItsWay(*gate, 4);
    RunFor(1);
    EXPECT_EQ(game->LobbyStateName(), "WeeklyCalendarState");
    EXPECT_NE(View(GuiMap::WeeklyCalendarScreen), nullptr);
}

// The main screen loads the player anew each time the calendars' day turns, for as long as it is open. The clock
// stands still, three seconds before the turn, so that each load finds the turn three seconds away again, until a
// command on its way moves it past.
TEST_F(Calendars, TheMainScreenLoadsThePlayerAtEachTurnOfTheCalendarsDay) {
    const std::shared_ptr<CommandGate>& gate = StartBeforeTheTurnOfTheDay();
    ASSERT_FALSE(HasFailure());
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    RunFor(1);
    const int loads = gate->PlayerLoads();

    RunFor(1.5F);
    EXPECT_EQ(gate->PlayerLoads(), loads) << "the day has not turned yet";
    RunFor(1);
    EXPECT_EQ(gate->PlayerLoads(), loads + 1);
    RunFor(3.5F);
    EXPECT_EQ(gate->PlayerLoads(), loads + 2);
    // The turn that comes while a command is on its way waits for the command's answer, rather than be refused beside
    // it.
    RunWhileACommandIsOnItsWay(*gate, 4);
    RunFor(0.5F);
    EXPECT_EQ(gate->PlayerLoads(), loads + 3);

    Service<LobbyFsm>().ToState(LobbyStateId::ScreenSettingsState);
    RunFor(4);
    EXPECT_EQ(gate->PlayerLoads(), loads + 3) << "only while the main screen is open";
}

} // namespace
} // namespace Qel::Lumo::Client
