/*
 * Drives the developer console's commands against a running battle and looks for their effect on
 * both sides, the client's world and the hosted room's. A test enters a battle, starts it where
 * the command needs that, types a line and then runs simulated time until the effect shows, since
 * many commands have to reach the room first. Waits have limits, so a command without effect fails
 * instead of hanging. The remaining tests cover the debug overlays, the note line, commands put
 * off for later and the cut connection.
 */
#include "client/app/console/console_overlay.h"
#include "client/app/console/game_console.h"
#include "client/battle/camera_render/scene_benchmark.h"
#include "client/battle/game/scene_helpers.h"
#include "client/support/running_battle.h"
#include "platform/input/input.h"
#include "platform/scene/debug_lines.h"
#include "platform/services/console_commands.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_network_sync.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/zone_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

using ZoneState = ContestZoneStateComponent::ZoneState;

TEST(GameConsoleBots, AnEnemyBotIsOfTheOtherSideAndOfTheNextTeamInAFreeForAll) {
    // Only the enemy side changes the team: A and B swap, and a team beyond those two gives the
    // next number, 3 to 4. The other two sides keep the player's own team.
    const std::tuple<Team, Union, Team> cases[] = {
        {Team::A, Union::Enemy, Team::B},   {Team::B, Union::Enemy, Team::A}, {Team::A, Union::Union, Team::A},
        {Team::B, Union::Neutral, Team::B}, {Team(3), Union::Enemy, Team(4)},
    };
    for (const auto& [own, side, expected] : cases) {
        EXPECT_EQ(BotTeamFor(own, side), expected) << own.ToString() << " " << static_cast<int>(side);
    }
}

class GameConsole : public RunningBattle {
protected:
    // Set in the constructor, so it is in place before a test enters its battle.
    GameConsole() { options.allowsBattleCheats = true; }

    // Checks the console's answer here, so a refused command is reported with its line and not as
    // a later wait that runs out.
    void Type(std::string_view line) { EXPECT_EQ(World().Get<ConsoleCommands>().Execute(line), "") << line; }

    /// The room's bots, oldest first.
    std::vector<ServerEntity*> BotActors() {
        // Copies the pointers out of the group, so that a list taken before a command can be
        // compared with one taken after it.
        std::vector<ServerEntity*> bots;
        for (ServerEntity& bot :
             HostedRoom().World().server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Bot))) {
            bots.push_back(&bot);
        }
        return bots;
    }

    Team OwnTeam() { return Actor()->team().value; }
};

TEST_F(GameConsole, SpawnsAnEnemyBotHurtsAndKillsItsOwnRobot) {
    Enter({.mode = "tdm", .hasBots = false});
    StartBattle();
    const ClientEntity& robot = Spawn();

    // The count tells when the new bot has come, and the older list tells which one it is.
    const std::vector<ServerEntity*> before = BotActors();
    Type("Game.Bot.CreateNear 1 Enemy");
    ASSERT_TRUE(RunUntil([&] { return BotActors().size() == before.size() + 1; }));
    const std::vector<ServerEntity*> after = BotActors();
    const auto added =
        std::ranges::find_if(after, [&](ServerEntity* bot) { return std::ranges::count(before, bot) == 0; });
    const SrvActor bot(**added, HostedRoom().World());
    EXPECT_EQ(bot.Entity().team().value, BotTeamFor(OwnTeam(), Union::Enemy));
    // The bot's actor exists before its robot does, so the spawn needs a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return bot.GetSpawnedCharacter() != nullptr; }));
    EXPECT_TRUE(Text::EqualsIgnoreCase(bot.GetSpawnedCharacter()->character().id.Value(), "Spitfire"));

    // The client and the room hold separate entities for the same robot, matched by their
    // identity. Health is read from the room's, where the command takes effect.
    ServerEntity& ownInRoom = *HostedRoom().World().server().FindEntity(robot.entityIdentity().value);
    const std::uint32_t health = ownInRoom.health().value;
    Type("Game.Health.Reduce 100");
    ASSERT_TRUE(RunUntil([&] { return ownInRoom.health().value == health - 100; }));

    Type("Game.Later.Kill.Self 2");
    // With a delay of 2 seconds the robot must still stand after 1 and be gone within the 3 that
    // follow.
    RunFor(1);
    EXPECT_NE(Robot(), nullptr) << "not yet";
    ASSERT_TRUE(RunUntil([&] { return Robot() == nullptr; }, 3));
}

TEST_F(GameConsole, EndsTheMatchAsAWinALossOrADraw) {
    const std::pair<std::string_view, MatchResult> cases[] = {
        {"win", MatchResult::Win}, {"lose", MatchResult::Defeat}, {"draw", MatchResult::Draw}};
    Enter({.mode = "tdm", .hasBots = false});
    for (const auto& [command, result] : cases) {
        StartBattle();
        Type(command);
        ASSERT_TRUE(RunUntil([&] { return Service<IFinishGameService>().Finished(); })) << command;
        EXPECT_EQ(Service<IFinishGameService>().GameResult().GameResult, result) << command;
        // The three results differ, so comparing with the last one finds the last pass, after
        // which no further battle is needed.
        if (result != cases[std::size(cases) - 1].second) {
            EnterNext({.mode = "tdm", .hasBots = false});
        }
    }
}

TEST_F(GameConsole, EndsTheMatchOnlyInItsMainStateAndTakesNoResultThatIsNone) {
    Enter({.mode = "tdm", .hasBots = false});
    // The console takes the command without complaint, but before the battle has started it ends
    // nothing.
    Type("lose");
    RunFor(1);
    EXPECT_FALSE(Service<IFinishGameService>().Finished()) << "still warming up";
    StartBattle();
    // Executed directly and not through Type, which would count the expected refusal as a failure.
    EXPECT_THAT(World().Get<ConsoleCommands>().Execute("Game.EndBattle InProgress"), testing::HasSubstr("result"));
}

// The room's handler gives the contest to the side that the console names; the loser has an area closed.
TEST_F(GameConsole, EndsAContestZoneRoundAsTheSideOfThePlayersChoice) {
    Enter({.map = "Suburb", .mode = "br", .hasBots = false});
    StartBattle();
    ServerContext& room = HostedRoom().World().server();
    // The component may not exist yet, so its presence is tested before its state is read. The
    // contest is given up to 300 simulated seconds to begin.
    ASSERT_TRUE(RunUntil(
        [&] { return room.hasContestZoneState() && room.contestZoneState().State == ZoneState::Contest; }, 300));
    Type("Game.ZOCRoundEnd false");
    ASSERT_TRUE(RunUntil([&] { return room.contestZoneState().State != ZoneState::Contest; }, 2));
    // Adds up both sides, so the wait ends whichever side lost an area. A wrong loser then shows
    // in the two checks below and not as a timeout.
    const auto closed = [&] {
        return room.contestZoneState().teamABlockedAreaCount + room.contestZoneState().teamBBlockedAreaCount;
    };
    ASSERT_TRUE(RunUntil([&] { return closed() > 0; }, 60));
    // A copy, so both counts are from the same moment.
    const ContestZoneStateComponent state = room.contestZoneState();
    const bool ownIsA = OwnTeam() == Team::A;
    EXPECT_EQ(ownIsA ? state.teamABlockedAreaCount : state.teamBBlockedAreaCount, 1) << "the player lost";
    EXPECT_EQ(ownIsA ? state.teamBBlockedAreaCount : state.teamABlockedAreaCount, 0);
}

// The boss's tree stands a sync node before each of its stages, so that the console's reset, which makes the tree
// believe that the boss has just come from another client, leaves it in the stage that it was in.
TEST_F(GameConsole, ResetsTheBossesAiAsIfItHadComeFromAnotherClient) {
    Enter({.map = "VezavidFoundry", .mode = "br", .hasBots = false});
    StartBattle();
    // Looks the boss up afresh on each call and gives null while there is none, which the wait
    // below tests before it reads the state.
    const auto boss = [&]() -> ClientEntity* {
        const auto& bosses = Ecs().client().GetGroup(ClientMatcher::BigTurretBoss);
        return bosses.IsEmpty() ? nullptr : &*bosses.begin();
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            return boss() && boss()->hasBigTurretBossState() &&
                   boss()->bigTurretBossState().value == BigTurretBossState::Active;
        },
        90));
    RunFor(1);
    const int local = Ecs().client().localPlayer().Id.Value();
    // A copy of the state before the reset; a reference would follow the component and make the
    // later comparisons empty.
    const AiNetworkSyncComponent fighting = boss()->aiNetworkSync();
    EXPECT_EQ(fighting.lastControllingAgent, local);
    // The room has it too, for the client that takes the boss over next.
    const ServerEntity* inRoom = HostedRoom().World().server().FindEntity(boss()->entityIdentity().value);
    ASSERT_NE(inRoom, nullptr);
    ASSERT_TRUE(inRoom->hasAiNetworkSync());
    EXPECT_EQ(inRoom->aiNetworkSync().lastSyncNodeId, fighting.lastSyncNodeId);

    Type("Game.Ai.Reset");
    // Read before another frame runs, because the tree takes control back as soon as it is
    // updated.
    EXPECT_EQ(boss()->aiNetworkSync().lastControllingAgent, AiNetworkSyncTest::OtherAgent);
    RunFor(1);
    // The same node as before shows that the tree resumed at its stage and did not start over.
    EXPECT_EQ(boss()->aiNetworkSync().lastSyncNodeId, fighting.lastSyncNodeId) << "back in the fight";
    EXPECT_EQ(boss()->aiNetworkSync().lastControllingAgent, local);
    EXPECT_EQ(boss()->bigTurretBossState().value, BigTurretBossState::Active);
}

TEST_F(GameConsole, ShowsTheBenchmarkOverlayWithItsFiguresAndTakesItAway) {
    Enter({.mode = "tdm", .hasBots = false});
    Type("Game.Fps true");
    RunFor(2);
    auto& overlay = SceneBenchmark::Instance(World());
    ASSERT_TRUE(overlay.IsInitialized());
    const std::string text = overlay.Text();
    EXPECT_THAT(text, testing::HasSubstr("FPS: 60\n")) << "the game's simulated frames are a sixtieth of a second";
    // The amount varies between runs, so only a number that does not begin with 0 is asked for.
    // The newline is spelled out in case the dot does not match it.
    EXPECT_THAT(text, testing::MatchesRegex("(.|\n)*Allocated RAM: [1-9][0-9]* MB(.|\n)*"));
    EXPECT_THAT(text, testing::HasSubstr("Screen: 1920x1080x0Hz\n"));
    // Titles and figures are lists split by semicolons, and equal counts keep each figure under
    // its title.
    EXPECT_EQ(std::ranges::count(overlay.GetTitle(), ';'), std::ranges::count(overlay.GetPureInfo(), ';'));

    Type("Game.Fps false");
    RunFor(FrameSeconds);
    // Inactive objects are searched too, so hiding the overlay would not be enough: it has to be
    // gone.
    EXPECT_EQ(World().FindFirst<SceneBenchmark>(Inactive::Include), nullptr);
}

// A command put off for later goes with its battle: the next one, or the lobby, never sees it.
TEST_F(GameConsole, ACommandForLaterEndsWithItsBattle) {
    Enter({.mode = "tdm", .hasBots = false});
    StartBattle();
    Spawn();
    Type("Game.Later.Kill.Self 3");
    EnterNext({.mode = "tdm", .hasBots = false});
    StartBattle();
    Spawn();
    // Runs past the 3 seconds of the delay, so a kill carried over from the last battle would have
    // struck this robot.
    RunFor(4);
    EXPECT_NE(Robot(), nullptr);
    // The new battle has its own commands, so the robot was not spared merely because the console
    // was empty.
    EXPECT_FALSE(World().Get<ConsoleCommands>().Suggest("Game.").empty());
}

// It runs on the main scope's scheduler, so withdrawing the battle's commands does not cancel it.
TEST_F(GameConsole, ACommandForLaterOutlivesTheWithdrawnCommands) {
    Enter({.mode = "tdm", .hasBots = false});
    StartBattle();
    Spawn();
    Type("Game.Later.Kill.Self 2");
    // Withdraws the commands while the kill is still pending. The empty suggestions confirm it,
    // and the robot falls all the same.
    Service<GameDevelopersContextInitializer>().Dispose();
    EXPECT_TRUE(World().Get<ConsoleCommands>().Suggest("Game.").empty());
    RunFor(1);
    EXPECT_NE(Robot(), nullptr) << "not yet";
    ASSERT_TRUE(RunUntil([&] { return Robot() == nullptr; }, 3));
}

// Every battle has the line that the backquote opens; Return writes it to the log.
TEST_F(GameConsole, TheBackquoteOpensALineForANoteInTheLog) {
    Enter({.mode = "tdm", .hasBots = false});
    StartBattle();
    const auto* line = World().FindFirst<RukDebugConsole>();
    ASSERT_NE(line, nullptr);
    // Feeds the text first and then the key, pressed and released, as typing would, and runs a few
    // frames so that the line can react.
    const auto press = [this](KeyCode key, std::string_view text) {
        World().Get<Input>().FeedText(text);
        World().Get<Input>().FeedKey(key, true);
        World().Get<Input>().FeedKey(key, false);
        RunFor(0.1F);
    };
    RunFor(1);
    press(KeyCode::BackQuote, "`");
    EXPECT_TRUE(line->IsShown());
    // The whole note and the Return arrive in one step; the line has to take in the text before it
    // closes.
    press(KeyCode::Return, "stuck at the bridge");
    EXPECT_FALSE(line->IsShown());
    EXPECT_TRUE(log.Contains("stuck at the bridge"));
}

// The renderer's panel shows the shapes of what the map defines: the zones that kill, the beacons and the spawn points.
TEST_F(GameConsole, TheMapsGizmosShowItsDefinitions) {
    Enter({.mode = "br", .hasBots = false});
    StartBattle();
    auto& lines = World().Get<DebugLines>();
    RunFor(0.1F);
    // Nothing is drawn until the panel's switch is on, so the shapes counted below come from the
    // switch.
    EXPECT_TRUE(lines.Solids().empty());
    World().Get<ConsoleOverlay>().showsGizmos = true;
    RunFor(0.1F);
    const auto boxes = std::ranges::count(lines.Solids(), DebugLines::SolidShape::Box, &DebugLines::Solid::shape);
    const auto spheres = std::ranges::count(lines.Solids(), DebugLines::SolidShape::Sphere, &DebugLines::Solid::shape);
    EXPECT_GE(boxes, 1) << "the abyss under the map";
    EXPECT_GE(spheres, 10) << "the spawn points";
    // The product is 480, so at least 481 lines are needed to pass.
    EXPECT_GT(lines.Lines().size(), 5U * 2 * 48) << "the five beacons' rings";
    World().Get<ConsoleOverlay>().showsGizmos = false;
    RunFor(0.1F);
    // The shapes are drawn anew while the switch is on, and none are left soon after it is off.
    EXPECT_TRUE(lines.Solids().empty());
}

TEST_F(GameConsole, CutsTheBattleOffAndLetsItReconnect) {
    Enter({.mode = "tdm", .hasBots = false});
    auto& connection = Service<GameDeveloperConnection>();
    // Connecting while nothing is blocked changes nothing.
    Type("Game.Connect");
    EXPECT_FALSE(connection.IsBlocked());
    Type("Game.Disconnect");
    // Sent twice, yet the one Game.Connect below undoes it: the block is a state and not a count.
    // The block itself shows at once, while the connection's state is read after time has run.
    Type("Game.Disconnect");
    EXPECT_TRUE(connection.IsBlocked());
    RunFor(1);
    EXPECT_EQ(connection.State(), ConnectionState::Disconnected);
    Type("Game.Connect");
    ASSERT_TRUE(RunUntil([&] { return connection.State() == ConnectionState::Connected; }));
}

} // namespace
} // namespace Qel::Lumo::Client
