/*
 * Runs simulated battles and reads back the analytics events the client recorded, looked up by
 * event name and parameter. The battle tests steer the game through input, the hosted room or
 * edited settings, let frames pass, and then compare the recorded values in the order they were
 * sent. The last test leaves the battle out: it feeds samples straight into a PerformanceService
 * whose storage writes to a recorder, so its averages and percentiles can be checked by hand.
 */
#include <gmock/gmock.h>

#include "client/analytics/battle_performance.h"
#include "client/support/battle_screens.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::SizeIs;

using BattleAnalytics = RunningBattle;

// The battle lasts 60.5 seconds after the spawn, enough for reports at 30 and 60 and none beyond.
// Both carry the robot from slot 2, the brawler.
TEST_F(BattleAnalytics, ReportEveryHalfMinuteAndTheLastRobotAtTheEnd) {
    Enter({.hasBots = false, .dropTeam = "empyreal_assault"});
    Spawn(2);
    Devices().FeedKey(KeyCode::W, true);
    RunFor(0.5F);
    Devices().FeedKey(KeyCode::W, false);
    RunFor(60);
    EXPECT_THAT(analytics->Values("player_in_battle", "time_in_battle_seconds"), ElementsAre("30", "60"));
    EXPECT_THAT(analytics->Values("player_in_battle", "mech_name"), ElementsAre("brawler", "brawler"));
    // The input count starts afresh with each report: the half second of walking falls wholly into
    // the first half minute, so the second report says 0.
    EXPECT_THAT(analytics->Values("player_in_battle_input", "move"), ElementsAre("30", "0"));
    EXPECT_THAT(analytics->Values("client_performance", "subject"), IsEmpty());

    StartBattle();
    RunFor(1);
    Spawn(1);
    // Everything sent up to this spawn is dropped, so the single "jumper" expected below can only
    // come from the end of the battle, which closes the life of the robot still standing.
    analytics->events.clear();
    Contexts& room = HostedRoom().World();
    // The result is put on the game entity before the state changes, so whatever reacts to
    // EndBattle already finds a winner there.
    room.server().gameEntity()->AddTeamsGameFinish({Team::A});
    GameUtils::ChangeGameState(room, GameStates::EndBattle);
    RunFor(1);
    EXPECT_THAT(analytics->Values("mech_spawn_result", "mech_name"), ElementsAre("jumper"));
}

using WholeBattleAnalytics = BattleScreens;

TEST_F(WholeBattleAnalytics, ReportEveryHalfMinuteOfABattleAgainstBotsAndItsFinish) {
    // The switch is spliced in behind the literal text "{environment: Local,", so the performance
    // counts below depend on the settings file keeping that spelling. The edit has to precede
    // Enter, which starts the game with those settings.
    Edit("Settings/GameSettings.yaml", [](const std::string& text) {
        return Text::Replace(text, "{environment: Local,", "{environment: Local, trackPerformance: true,");
    });
    Enter();
    ASSERT_TRUE(RunUntil([this] { return GameUtils::IsBattleState(Ecs()); }));
    ASSERT_NO_FATAL_FAILURE(Deploy());
    // One life is counted below, which the bots, their acid and their fire may not end.
    HostedRoom().World().server().FindEntity(Robot()->entityIdentity().value)->isImmortal(true);
    const auto reports = [this] { return analytics->Values("player_in_battle", "time_in_battle_seconds"); };
    // Three reports take 90 seconds, and the limit of 100 leaves some slack. The 5 seconds run
    // afterwards would bring to light a report sent twice or too early.
    ASSERT_TRUE(RunUntil([&] { return reports().size() == 3; }, 100));
    RunFor(5);
    EXPECT_THAT(reports(), ElementsAre("30", "60", "90"));
    EXPECT_THAT(analytics->Values("player_in_battle_input", "time_in_battle_seconds"), ElementsAre("30", "60", "90"));
    const std::vector<std::string> performance = analytics->Values("client_performance", "subject");
    // Each closed half minute writes one row for a tracked subject, so three reports make three
    // rows of each; gpu_time is expected to have none.
    EXPECT_EQ(std::ranges::count(performance, "fps"), 3);
    EXPECT_EQ(std::ranges::count(performance, "Total"), 3);
    EXPECT_EQ(std::ranges::count(performance, "cpu_time"), 3);
    EXPECT_EQ(std::ranges::count(performance, "gpu_time"), 0);

    // The player's own team is made the winner, which is why the finish event below must say "Win"
    // and name this team.
    const Team team = Actor()->team().value;
    EndMatch(team);
    ASSERT_TRUE(RunUntil([this] { return !analytics->Values("battle_perfomance", "fps_limit").empty(); }));

    EXPECT_THAT(analytics->Values("player_battle_start", "bot_amount"), SizeIs(1));
    // Yields the value only if the finish event was sent exactly once. Otherwise it returns a text
    // such as "sent 2 times", which shows the count in a failed comparison and makes std::stoi
    // throw in the numeric checks.
    const auto finish = [this](const std::string& parameter) {
        const auto values = analytics->Values("player_battle_finish", parameter);
        return values.size() == 1 ? values.front() : "sent " + std::to_string(values.size()) + " times";
    };
    EXPECT_EQ(finish("finish_reason"), "GameEnd");
    EXPECT_EQ(finish("player_result"), "Win");
    EXPECT_EQ(finish("team"), team.ToShortString());
    EXPECT_EQ(finish("mech_spawns"), "1");
    EXPECT_EQ(finish("battle_id"), Ecs().client().game().id.Value);
    // These amounts are sent in steps of ten: 130 passes, while 137 would leave 7 and fail.
    for (const char* tens : {"damage_done", "damage_taken", "damage_blocked", "time_in_battle_seconds"}) {
        EXPECT_EQ(std::stoi(finish(tens)) % 10, 0) << tens;
    }
    // By its own reports the battle has passed 90 seconds, so 80 allows for a full step of ten
    // lost to rounding.
    EXPECT_GE(std::stoi(finish("time_in_battle_seconds")), 80);
    EXPECT_GT(std::stoi(finish("bot_amount")), 0);
    const int place = std::stoi(finish("place_in_team"));
    EXPECT_TRUE(place >= 1 && place <= 5) << place;
    EXPECT_THAT(analytics->Values("battle_perfomance", "fps_limit"), ElementsAre("60"));
    EXPECT_THAT(analytics->Values("mech_spawn_result", "mech_name"), SizeIs(1));
    // One life gives one equipment list, a JSON array with at least one item; an empty array or an
    // item without a name does not match.
    EXPECT_THAT(analytics->Values("mech_spawn_result", "equip"),
                ElementsAre(testing::MatchesRegex(
                    R"(\[\{"Name":"\w+","Level":[0-9]+\}(,\{"Name":"\w+","Level":[0-9]+\})*\])")));
}

TEST_F(BattleAnalytics, ReportPerformanceWhereTheEnvironmentTracksIt) {
    options.goesToBattle = true;
    Launch();
    ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
    ASSERT_TRUE(RunToState("LoadingState"));
    // Set while the battle is still loading, so that tracking is on when play begins. The short
    // period of 3 brings the first rows soon.
    World().Get<GameRoomInfo>().TrackPerformance = PerformanceSettings{.deepProfile = true, .reportPeriod = 3};
    ASSERT_TRUE(RunUntil([this] { return !analytics->Values("client_performance", "subject").empty(); }));

    // A superset is asked for because the profile may hold further subjects; the named ones mix
    // frame rate, network figures and single systems.
    EXPECT_THAT(analytics->Values("client_performance", "subject"),
                IsSupersetOf({"fps", "Idle", "Total", "ping", "srv_rate", "CameraSystem",
                              "Process.LocalDynamicEnvironmentObject"}));
    // The first row is the one for fps, which the service writes ahead of the other subjects, as
    // the test below also expects.
    EXPECT_NEAR(std::stod(analytics->Values("client_performance", "avg").at(0)), 60, 0.1);
}

TEST(PerformanceService, ReportsTheSlowEndOfTimesAndTheLowEndOfRates) {
    const auto recorded = std::make_shared<RecordedAnalytics>();
    Analytics::Client::AnalyticsClient client(recorded);
    Contexts contexts;
    PerformanceService service(contexts, std::make_shared<AnalyticsPerformanceStorage>(client));
    const Symbol total = Symbol::ValueOf("Total");
    // Sent before a game is set, this sample must be dropped. Were it counted, the average for
    // Total would be (1000 + 10) / 5 = 202 instead of 2.5.
    service.TrackPerformance(total, 1000);
    contexts.server().SetGame({.id = GameId("game"), .map = "Suburb"});
    for (const float sample : {3.0F, 1.0F, 4.0F, 2.0F}) {
        service.TrackFps(sample);
        service.TrackPerformance(total, sample);
    }
    service.CloseInterval();
    // The second interval has no samples: fps is still written, with zeros, while Total is left
    // out, which also shows that the first close emptied the samples.
    service.CloseInterval();

    EXPECT_THAT(recorded->Values("client_performance", "subject"), ElementsAre("fps", "Total", "fps"));
    EXPECT_THAT(recorded->Values("client_performance", "avg"), ElementsAre("2.5", "2.5", "0"));
    // With four samples the median is the upper of the two middle ones: 3 out of 1, 2, 3, 4, not
    // their mean of 2.5.
    EXPECT_THAT(recorded->Values("client_performance", "med"), ElementsAre("3", "3", "0"));
    // The percentile is taken from the bad end. For a rate that is the lowest sample, 1; for a
    // duration it is the highest, 4.
    EXPECT_THAT(recorded->Values("client_performance", "p90"), ElementsAre("1", "4", "0"));
}

} // namespace
} // namespace Qel::Lumo::Client
