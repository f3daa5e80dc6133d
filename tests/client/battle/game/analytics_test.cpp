#include <gmock/gmock.h>

#include "client/analytics/battle_performance.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/game_settings.h"
#include "shared/simulation/game_utils.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

using BattleAnalytics = RunningBattle;

TEST_F(BattleAnalytics, ReportEveryHalfMinuteAndTheLastRobotAtTheEnd) {
    Enter({.hasBots = false, .dropTeam = "empyreal_assault"});
    Spawn(2);
    Devices().FeedKey(KeyCode::W, true);
    RunFor(0.5F);
    Devices().FeedKey(KeyCode::W, false);
    RunFor(60);
    EXPECT_THAT(analytics->Values("player_in_battle", "time_in_battle_seconds"), ElementsAre("30", "60"));
    EXPECT_THAT(analytics->Values("player_in_battle", "mech_name"), ElementsAre("brawler", "brawler"));
    EXPECT_THAT(analytics->Values("player_in_battle_input", "move"), ElementsAre("30", "0"));
    EXPECT_THAT(analytics->Values("client_performance", "subject"), IsEmpty());

    StartBattle();
    RunFor(1);
    Spawn(1);
    analytics->events.clear();
    Contexts& room = HostedRoom().World();
    room.server().gameEntity()->AddTeamsGameFinish({Team::A});
    GameUtils::ChangeGameState(room, GameStates::EndBattle);
    RunFor(1);
    EXPECT_THAT(analytics->Values("mech_spawn_result", "mech_name"), ElementsAre("jumper"));
}

TEST_F(BattleAnalytics, ReportPerformanceWhereTheEnvironmentTracksIt) {
    options.goesToBattle = true;
    Launch();
    ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
    ASSERT_TRUE(RunToState("LoadingState"));
    World().Get<GameRoomInfo>().TrackPerformance = PerformanceSettings{.deepProfile = true, .reportPeriod = 3};
    ASSERT_TRUE(RunUntil([this] { return !analytics->Values("client_performance", "subject").empty(); }));

    EXPECT_THAT(analytics->Values("client_performance", "subject"),
                IsSupersetOf({"fps", "Idle", "Total", "ping", "srv_rate", "CameraSystem",
                              "Process.LocalDynamicEnvironmentObject"}));
    EXPECT_NEAR(std::stod(analytics->Values("client_performance", "avg").at(0)), 60, 0.1);
}

TEST(PerformanceService, ReportsTheSlowEndOfTimesAndTheLowEndOfRates) {
    const auto recorded = std::make_shared<RecordedAnalytics>();
    Analytics::Client::AnalyticsClient client(recorded);
    Contexts contexts;
    PerformanceService service(contexts, client);
    const Symbol total = Symbol::ValueOf("Total");
    service.TrackPerformance(total, 1000);
    contexts.server().SetGame({.id = GameId("game"), .map = "Suburb"});
    for (const float sample : {3.0F, 1.0F, 4.0F, 2.0F}) {
        service.TrackFps(sample);
        service.TrackPerformance(total, sample);
    }
    service.CloseInterval();
    service.CloseInterval();

    EXPECT_THAT(recorded->Values("client_performance", "subject"), ElementsAre("fps", "Total", "fps"));
    EXPECT_THAT(recorded->Values("client_performance", "avg"), ElementsAre("2.5", "2.5", "0"));
    EXPECT_THAT(recorded->Values("client_performance", "med"), ElementsAre("3", "3", "0"));
    EXPECT_THAT(recorded->Values("client_performance", "p90"), ElementsAre("1", "4", "0"));
}

} // namespace
} // namespace Qel::Lumo::Client
