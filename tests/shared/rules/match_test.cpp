/*
 * Plays matches from warm-up to the sending of their results, in the modes that end by kills, by
 * beacons or by a cheat. Most tests build a Duel, which leaves two players with robots in a
 * running battle, then hit, kill or move them and run frames, because damage, deaths and wins are
 * worked out in a frame. Results go to a recorded meta server whose answer a test can hold back or
 * make fail. Time in the battle passes by running frames, while the life of a finished room is
 * tested by moving the clock.
 */
#include <gtest/gtest.h>

#include "base/thread_clock.h"
#include "ecs_world/events_context.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/health_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/analytics_helper.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/client_match_systems.h"
#include "shared/rules/death_zones.h"
#include "shared/rules/dpm_ttl_statistics.h"
#include "shared/rules/statistic_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/support/test_room.h"
#include "shared/teams/game_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

using Model::GameMode;

// Sets the length of the battle and leaves the other settings at their defaults.
GameServerSettings Lasting(int seconds) {
    return {.GameDuration = TimeSpan::FromSeconds(seconds)};
}

/// Ann of team A against Bob of team B, each with a robot on the field.
struct Duel {
    // The comma in ann's initializer puts the description of the map after the room is made and
    // before the first join. The records are cleared at the end because joining sends a command
    // too, and the tests count what comes later from index 0.
    explicit Duel(
        const TestRoomOptions& options = {}, const std::function<void(TestRoom&)>& describeMap = [](TestRoom&) {})
        : match(options), ann((describeMap(match), match.Join("ann", "a"))), bob(match.Join("bob", "b")) {
        match.StartBattle();
        match.Spawn(ann);
        match.Spawn(bob);
        match.commands.clear();
        match.transactions.clear();
    }

    static ServerEntity& RobotOf(const TestPlayer& player) { return *player.actor.GetSpawnedCharacter(); }

    /// With the attacker's first weapon.
    void Hit(const TestPlayer& attacker, const TestPlayer& victim, std::uint32_t amount) {
        auto parts = match.server.GetEntitiesWithParent(RobotOf(attacker).entityIdentity().value);
        // The attacker needs a living robot with a weapon on it, as the result is used without a
        // check. Naming the weapon as the source lets the damage be credited to it.
        const ServerEntity& weapon = *std::ranges::find_if(parts, &ServerEntity::hasWeapon);
        DamageUtils::DoDamage(match.contexts, {.sourceActorId = attacker.actor.GetActorId(),
                                               .sourceId = weapon.entityIdentity().value,
                                               .targetId = RobotOf(victim).entityIdentity().value,
                                               .hitsCount = 1,
                                               .damageAmount = amount});
        match.Step();
    }

    // Far more than a robot can have. The statistics count only what was left to take, as their
    // test shows.
    void Kill(const TestPlayer& attacker, const TestPlayer& victim) { Hit(attacker, victim, 10'000'000); }

    void Leave(const TestPlayer& player) {
        // A client asks to leave through an uploaded entity, which is matched to the player's
        // actor by the replication id.
        ClientEntity& uploaded = match.contexts.client().CreateEntity();
        uploaded.AddReplicationId(player.actor.Entity().replicationId());
        uploaded.isLeaveGameRequest(true);
        match.Step();
    }

    void LoseAllRobots(const TestPlayer& player) {
        // All slots are blocked before the robot dies, so the death finds the player with nothing
        // left to spawn.
        for (ServerEntity* member : player.actor.GetDropTeamMembers()) {
            member->isDropTeamSlotBlocked(true);
        }
        KillUtils::KillViaSystem(RobotOf(player));
        match.Step();
    }

    // An empty result means that the match still runs; Team::None means that it is over and nobody
    // won.
    Maybe<Team> Winner() const {
        return game.hasTeamsGameFinish() ? Some(game.teamsGameFinish().winnerTeam) : std::nullopt;
    }

    // Takes the place of the command in the order of sending. An index without a command throws
    // and so fails the test.
    const std::vector<Model::QuestStatisticModel>& Results(std::size_t command) const {
        return match.commands.at(command).second.As<Model::SaveGameResultCommand>()->GameStatistics;
    }

    bool EndsInAMinute() {
        // Every call moves the clock on by the full time, so a second call in a test asks about a
        // later moment and not the same one.
        match.clock.Advance(Room::GameFinishedStab);
        return !match.room.IsAlive();
    }

    // Members are built in this order: the room, the reference to its game, then Ann and Bob.
    // Ann's initializer uses the room, so it has to stand first.
    TestRoom match;
    ServerEntity& game = *match.server.gameEntity();
    TestPlayer ann;
    TestPlayer bob;
};

TEST(WarmUp, CountsDownFromTheFirstJoinAndThenClearsTheField) {
    TestRoom match({.settings = {.WarmupTime = TimeSpan::FromSeconds(10),
                                 .GameDuration = TimeSpan::FromSeconds(300),
                                 .StartGameAutomatically = true}});
    // Twice the length of the warm-up, and yet no countdown has begun, since nobody has joined.
    match.Run(20);
    ServerEntity& game = *match.server.gameEntity();
    EXPECT_FALSE(game.hasWarmUpTime());

    const TestPlayer ann = match.Join("ann");
    const Handle<ServerEntity> robot = match.Spawn(ann);
    const RukEntityId robotId = robot->entityIdentity().value;
    // Together with the 0.6 s below this makes 10.1 s, so the change to battle falls between the
    // two checks.
    match.Run(9.5F);
    EXPECT_EQ(game.gameState().state, GameStates::WarmUp);
    match.Run(0.6F);
    EXPECT_EQ(game.gameState().state, GameStates::Battle);
    EXPECT_EQ(game.gameTime().gameDuration, 300);
    // The field is cleared by killing the robot, whose parts go with it, but this death costs the
    // player no statistics and gives no team a point.
    EXPECT_TRUE(robot->hasDead());
    EXPECT_TRUE(match.server.GetEntitiesWithParent(robotId).IsEmpty());
    EXPECT_EQ(ann.actor.Entity().deaths().total, 0u);
    EXPECT_EQ(game.tdmGameState().teamAPoints + game.tdmGameState().teamBPoints, 0);
}

TEST(TeamDeathMatch, AnEmptiedTeamHasTenSecondsToComeBackButNotInTheFirstThirty) {
    Duel duel;
    duel.Kill(duel.ann, duel.bob);
    // Bob stays away for 29 s, nearly three times the grace, without losing: the grace is not
    // counted in the first thirty seconds.
    duel.match.Run(29);
    duel.match.Spawn(duel.bob, 2);
    // Brings the battle to about 31 s, so that the next death is one that counts.
    duel.match.Run(2);

    duel.Kill(duel.ann, duel.bob);
    // Six seconds away and ten more after the return are 16 since the death. Bob's return has to
    // cancel the count, or his team would lose during the second run.
    duel.match.Run(6);
    duel.match.Spawn(duel.bob, 3);
    duel.match.Run(10);
    EXPECT_EQ(duel.Winner(), std::nullopt);

    duel.Kill(duel.bob, duel.ann);
    // Nobody comes back this time: 9.8 s are still within the ten, and 0.3 s more pass them.
    duel.match.Run(9.8F);
    EXPECT_EQ(duel.Winner(), std::nullopt);
    duel.match.Run(0.3F);
    EXPECT_EQ(duel.Winner(), Team::B);
    // One point for each of Ann's two kills of Bob.
    EXPECT_EQ(GameStateServerContextExtensions::GetTeamScore(duel.match.server, Team::A), 2);
}

TEST(TeamDeathMatch, EndsSoonWhenATeamHasNoRobotsAndAtOnceWhenNobodyIsLeft) {
    {
        // In a block of its own, so that this room is gone before the next one is made.
        Duel duel;
        // Past the first thirty seconds, in which an empty team does not lose.
        duel.match.Run(31);
        duel.LoseAllRobots(duel.ann);
        // Well short of the ten seconds that a team with spare robots would have: with none left
        // there is nobody to wait for.
        duel.match.Run(2.1F);
        EXPECT_EQ(duel.Winner(), Team::B);
        EXPECT_EQ(duel.game.tdmGameState().teamBPoints, 0) << "a death without a killer counts for nobody";
    }
    Duel duel;
    duel.match.Run(31);
    duel.Leave(duel.ann);
    // One player leaving does not end the match by itself, as her team still has its grace.
    EXPECT_EQ(duel.Winner(), std::nullopt);
    duel.Leave(duel.bob);
    EXPECT_EQ(duel.Winner(), Team::None);
    EXPECT_TRUE(duel.match.commands.empty()) << "both left with robots to spare";
    EXPECT_TRUE(duel.EndsInAMinute());
}

TEST(FreeForAll, GoesToTheLastPlayerStandingOrToTheMostKills) {
    // With 600 s the match ends because one player stands alone, with 5 s because the time is up.
    // The first runs 9.8 s and then 0.6, past the ten seconds of grace; the second runs 4.5 s and
    // then 0.6, past its length. Bob wins both, as the only one left and by one kill to none.
    for (const int seconds : {600, 5}) {
        Duel duel({.mode = GameMode::FreeForAll, .settings = Lasting(seconds)});
        duel.Kill(duel.bob, duel.ann);
        duel.match.Run(std::min(9.8F, seconds - 0.5F));
        EXPECT_FALSE(duel.game.hasFfaGameFinished());
        duel.match.Run(0.6F);
        EXPECT_EQ(duel.game.ffaGameFinished().winner, duel.bob.actor.GetActorId());
    }
}

TEST(FreeForAll, StrangersEachGetATeamOfTheirOwnAndFightUntilOneIsLeft) {
    TestRoom match({.mode = GameMode::FreeForAll, .maxPlayers = 3, .settings = Lasting(600)});
    std::vector<TestPlayer> players;
    std::set<Team> teams;
    for (const char* name : {"ann", "bob", "cat"}) {
        // No team is asked for, so the room has to choose one for each player.
        const auto peer = match.RequestJoin(name, {.DropTeam = "empyreal_assault"});
        players.push_back({PlayerId(name), peer, SrvActor::GetPlayerActor(match.contexts, PlayerId(name))});
        teams.insert(players.back().actor.Entity().team().value);
    }
    EXPECT_EQ(teams.size(), 3u);

    match.StartBattle();
    for (const TestPlayer& player : players) {
        match.Spawn(player);
    }
    const ServerEntity& game = *match.server.gameEntity();
    // Eleven seconds outlast the grace, so each loser is out before the next check. After the
    // first loss two players remain and the match goes on, which the check at the top of the
    // second round shows.
    for (const TestPlayer& loser : {players[0], players[2]}) {
        EXPECT_FALSE(game.hasFfaGameFinished());
        KillUtils::KillViaSystem(Duel::RobotOf(loser));
        match.Run(11);
    }
    EXPECT_EQ(game.ffaGameFinished().winner, players[1].actor.GetActorId());
}

TEST(Statistics, CountDamageKillsAndAssistsFromAQuarterOfTheHealth) {
    Duel duel({.maxPlayers = 2});
    const TestPlayer cat = duel.match.Join("cat", "a");
    const TestPlayer dan = duel.match.Join("dan", "a");
    duel.match.Spawn(cat);
    duel.match.Spawn(dan);
    ServerEntity& victim = Duel::RobotOf(duel.bob);
    // Shields would take a part of the damage, and the hits below must reach the health in full.
    for (ServerEntity& shield : duel.match.server.GetEntitiesWithDamageAbsorber(victim.entityIdentity().value)) {
        shield.Destroy();
    }
    victim.ReplaceMaxHealth({1000});
    victim.ReplaceHealth({1000});

    // A quarter of 1000 is 250: Cat reaches it exactly and gets the assist, while Dan is one
    // short. The killer gets no assist for her own kill.
    duel.Hit(cat, duel.bob, 250);
    duel.Hit(dan, duel.bob, 249);
    duel.Kill(duel.ann, duel.bob);
    EXPECT_EQ(cat.actor.Entity().assistsStatistic().total, 1u);
    EXPECT_EQ(dan.actor.Entity().assistsStatistic().total, 0u);
    EXPECT_EQ(duel.ann.actor.Entity().assistsStatistic().total, 0u);
    EXPECT_EQ(duel.ann.actor.Entity().kills().total, 1u);
    // What the others left of the health: 1000 - 250 - 249 = 501, and not the size of the blow.
    EXPECT_EQ(duel.ann.actor.Entity().totalDamageStatistic().total, 501u);
    EXPECT_EQ(duel.bob.actor.Entity().totalTakenDamageStatistic().value, 1000u);
    EXPECT_EQ(duel.bob.actor.Entity().deaths().total, 1u);
}

TEST(Results, ReachTheMetaServerOnceWithScoresAndTheBestPlayer) {
    Duel duel({.settings = Lasting(5)});
    const TestPlayer teamless = duel.match.Join("cat", "a");
    // Leaves Cat's actor in the room with no robots at all, so that no result can be made for her.
    std::ranges::for_each(teamless.actor.GetDropTeamMembers(), &ServerEntity::Destroy);
    // Cat's join came after the Duel had cleared the records.
    duel.match.commands.clear();
    duel.match.transactions.clear();
    duel.Kill(duel.bob, duel.ann);
    // Twice the length of the battle, so results that were sent again in later frames would show
    // as a second transaction.
    duel.match.Run(10);

    ASSERT_EQ(duel.match.transactions, std::vector{Engine::TransactionId("game")});
    ASSERT_EQ(duel.Results(0).size(), 2u) << "an actor without a drop team costs the others nothing";
    // Ann joined first and has index 0, Bob has index 1.
    const Model::QuestStatisticModel& bob = duel.Results(0)[1];
    EXPECT_TRUE(bob.isWinner && bob.isMvp && !bob.isDraw);
    EXPECT_EQ(Model::QuestStatisticsUtils::Kills(bob), 1);
    EXPECT_GT(bob.scores, duel.Results(0)[0].scores);
    EXPECT_EQ(duel.bob.actor.Entity().scores().value, bob.scores);
    EXPECT_TRUE(duel.bob.actor.Entity().isMvp());
    EXPECT_TRUE(duel.EndsInAMinute());
}

TEST(Results, OfAPlayerWhoIsOutOfRobotsGoEarlyAndHoldBackTheFinalOnes) {
    const TaskSource<> reply;
    Duel duel({.settings = Lasting(5)});
    // The answer stays open until the test gives it, so the early results count as being on their
    // way.
    duel.match.metaServerReply = reply.GetTask();
    duel.LoseAllRobots(duel.ann);
    duel.Leave(duel.ann);
    // The battle ends within this time, yet the early results remain the only transaction: the
    // final ones wait for the answer.
    duel.match.Run(10);
    ASSERT_EQ(duel.match.transactions, std::vector{Engine::TransactionId("game_early")});
    EXPECT_EQ(duel.Results(0)[0].gameResultKind, Model::GameResultKind::EarlyResult);
    // The time for a finished room has passed, but it stays alive as long as a result is unsent.
    EXPECT_FALSE(duel.EndsInAMinute());

    // A failure is an answer too and lets the final results go. No frame runs before they are
    // checked, so they are sent from within this call. They get the same failed task for a reply,
    // which makes two errors in the log.
    reply.TrySetException(std::make_exception_ptr(TimeoutException("No answer")));
    EXPECT_EQ(duel.Results(1)[0].gameResultKind, Model::GameResultKind::BattleFinishedWithEarlyResult);
    EXPECT_EQ(duel.match.log.TakeErrors("Unexpected error occured on send game results"), 2);
    EXPECT_TRUE(duel.EndsInAMinute());
}

// A room in the game's process runs on a thread whose clock is ahead of the game's, and its sends are answered on the
// game's thread: the time that a send took is read from one clock all the same.
TEST(Results, TakeTheTimeOfASendFromOneClockWhereverItIsAnswered) {
    const TaskSource<> reply;
    Duel duel({.settings = Lasting(5)});
    duel.match.metaServerReply = reply.GetTask();
    duel.LoseAllRobots(duel.ann);
    {
        ManualClock roomClock;
        // Two frames ahead of the game's clock. If the start of the send were read here and its
        // end from the clock outside, the difference would be negative, which the last check looks
        // for as a minus sign in the log.
        roomClock.Advance(duel.match.clock.Uptime() + TimeSpan::FromSeconds(2 * TestRoom::FrameSeconds));
        // Holds for this block only: the send starts under the room's clock, and the answer below
        // comes after the test's own is back.
        const ScopedThreadClock roomThread(roomClock);
        duel.Leave(duel.ann);
    }
    ASSERT_EQ(duel.match.transactions, std::vector{Engine::TransactionId("game_early")});
    reply.TrySetResult();
    EXPECT_TRUE(duel.match.log.Contains("Player early game results was send successfully"));
    EXPECT_FALSE(duel.match.log.Contains("elapsed_ms=-"));
}

TEST(Results, MayBeAnsweredAfterTheRoomIsGone) {
    const TaskSource<> answer;
    // Optional so that the test can destroy the room while its send is still open.
    std::optional<Duel> duel(std::in_place, TestRoomOptions{.settings = Lasting(5)});
    duel->match.metaServerReply = answer.GetTask();
    duel->match.Run(6);
    ASSERT_EQ(duel->match.commands.size(), 1u);
    EXPECT_FALSE(duel->EndsInAMinute());
    duel.reset();

    // The room's own guard went with it, and the late answer may still log something.
    const Qel::Testing::LogGuard log;
    // Whatever waits for this answer must not reach into the destroyed room.
    answer.TrySetResult();
}

TEST(Results, ThatCannotBeMadeStillLetTheRoomFinish) {
    GameServerSettings settings = Lasting(600);
    settings.AllowCheats = true;
    Duel duel({.mode = GameMode::Tutorial, .settings = settings});
    // Ends the match at once, without 600 s of frames.
    duel.match.Send(duel.ann, CheatEndGame{Team::A.Id()});
    EXPECT_EQ(duel.match.log.TakeErrors("$QuestSendStatisticSystem.$OnMatchCompleted"), 1)
        << "the tutorial has no scores";
    // The failure to make results is logged, and the room does not wait for a send that will never
    // come.
    EXPECT_TRUE(duel.EndsInAMinute());
}

TEST(Results, AreListedForTheClientsScreens) {
    // Plays both services that the system reports to and keeps the last result. The result may be
    // read only after MatchComplete has stored one, which Finished tells.
    struct Outcome final : IFinishGameService, IAnalyticsHelper {
        const EndGameResult& GameResult() const override { return *kept; }
        bool Finished() const override { return kept.HasValue(); }
        bool ExistRequest() const override { return false; }
        bool OneMoreGameRequested() const override { return false; }
        void SetOneMoreGameRequested(bool) override {}
        void MatchComplete(EndGameResult result) override { kept = std::move(result); }
        void Exit() override {}
        void ReportMechOnGameFinish() override {}

        Maybe<EndGameResult> kept;
    } outcome;

    // The room's server context stands in for a mirror of it.
    Duel duel({.settings = Lasting(5)});
    // The outcome is seen from Ann's side, so Bob's win has to be listed as a defeat.
    duel.match.contexts.client().SetLocalPlayer({duel.ann.actor.GetActorId()});
    TeamsFinishGameOnClientSystem system(duel.match.contexts, nullptr, outcome, outcome);
    duel.Kill(duel.bob, duel.ann);
    // The kill alone does not end the battle, so nothing may be reported yet.
    system.Execute();
    EXPECT_FALSE(outcome.Finished());

    duel.match.Run(5);
    system.Execute();
    EXPECT_EQ(outcome.GameResult().GameResult, MatchResult::Defeat);
    ASSERT_EQ(outcome.GameResult().PlayerStatistics.size(), 2u);
    const PlayerGameResults& bob = outcome.GameResult().PlayerStatistics[1];
    EXPECT_EQ(bob.PlayerName, "bob");
    // Kills are listed for each character, and Bob has used only one.
    EXPECT_EQ(bob.Stats.at(StatisticType::Kill).CharacterStats.at(bob.LastCharacter), 1u);
}

TEST(DpmTtlStatistics, ListEveryLifeOnce) {
    // Declared outside the block below because the room holds a pointer to it and has to be gone
    // first.
    struct Writer final : IDpmTtlStatisticsWriter {
        void Write(const DpmTtlStatisticsModel& model) override { written = model; }
        DpmTtlStatisticsModel written;
    } writer;
    {
        Duel duel({.settings = Lasting(5), .statisticsWriter = &writer});
        duel.match.Run(2);
        duel.Hit(duel.ann, duel.bob, 100);
        duel.Kill(duel.bob, duel.ann);
        duel.match.Run(5);
    }
    // One entry for Ann's life, which ended in death, and one for Bob's, which the end of the
    // battle cut short.
    ASSERT_EQ(writer.written.Entries.size(), 2u);
    const auto& ann = writer.written.Entries[0];
    EXPECT_EQ(ann.PlayerId, PlayerId("ann"));
    // The two seconds above and the few frames in which the robots spawn and the hits are dealt.
    EXPECT_NEAR(ann.Character.Ttl.TotalSeconds(), 2.15, 0.06);
    EXPECT_EQ(ann.Character.DealtDamage, 100u);
    EXPECT_EQ(ann.Weapons.at(0).DealtDamage, 100u);
}

TEST(Cheats, WorkOnlyWhereTheyAreAllowed) {
    for (const bool allowed : {false, true}) {
        GameServerSettings settings = Lasting(600);
        settings.AllowCheats = allowed;
        Duel duel({.settings = settings});
        const ServerEntity& robot = Duel::RobotOf(duel.bob);
        // The largest amount there is, so the health has to stop at 0 and not wrap around.
        duel.match.Send(duel.ann, CheatReduceHealth{static_cast<int>(robot.entityIdentity().value.Value()), INT32_MAX});
        duel.match.Send(duel.ann, CheatKillSelf{});
        duel.match.Send(duel.ann, CheatEndGame{Team::B.Id()});
        // Comparing with the setting tests both ways at once: each cheat has to work where it is
        // allowed and do nothing where it is not.
        EXPECT_EQ(robot.health().value == 0, allowed);
        EXPECT_EQ(duel.ann.actor.GetSpawnedCharacter() == nullptr, allowed);
        EXPECT_EQ(duel.Winner() == Team::B, allowed);
    }
}

/// Beacons 1 and 2 lie at x = 50 and -50. One robot takes a point a second, and three points take a beacon.
struct BeaconRush : Duel {
    // The beacons are given to Duel as a map to describe, since they have to be there before the
    // players join. An owner that is left out makes the second beacon neutral.
    explicit BeaconRush(Team first, Team second = Team::None)
        : Duel({.mode = GameMode::BeaconRush}, [=](TestRoom& room) {
              for (const auto& [id, x, owner] : {std::tuple(1u, 50.0F, first), {2u, -50.0F, second}}) {
                  MetaEntity& beacon = room.Describe();
                  beacon.AddBeacon({id});
                  beacon.AddName({"A"});
                  beacon.AddPosition({{x, 0, 0}});
                  beacon.AddBeaconDescription({100, 10, 50, 3, 1, 1.5F, owner});
              }
              room.contexts.client().CreateEntity().AddBeaconRushGameSettings({1000, {1, 1.5F}});
          }) {}

    /// Runs up to the end of that many updates of the beacons.
    const BeaconStateComponent& Update(int updates) {
        ServerEntity& beacon = *match.server.GetEntityWithBeacon(1);
        // Counts how often the state of beacon 1 is replaced; the comparison is 0 for other
        // beacons, so their updates do not count. The subscription lasts until the function
        // returns.
        const Subscription counting =
            match.server.GetGroup(ServerMatcher::BeaconState).OnEntityAdded().Subscribe([&](ServerEntity& changed) {
                updates -= &changed == &beacon;
            });
        // Ends the loop when the beacon is no longer updated. The state is then returned as it is,
        // and the caller's check has to notice.
        for (int frame = 0; updates > 0 && frame < 1000; ++frame) {
            match.Step();
        }
        return beacon.beaconState();
    }

    // Five units from beacon 1, which is within its reach; x = 61 in the next test is eleven away
    // and already outside.
    static void Enter(const TestPlayer& player) { RobotOf(player).ReplacePosition({{55, 1, 0}}); }
};

TEST(Beacons, AreNeutralizedThenCapturedAndHeldStillByEqualForces) {
    BeaconRush duel(Team::A);
    duel.Enter(duel.bob);
    // Points run from 3 for team A down to -3 for team B. Bob's first update takes the beacon from
    // 3 to about 2.
    EXPECT_EQ(duel.Update(1).invader, Team::B);
    duel.Enter(duel.ann);
    // One robot a side cancels out, so two updates leave the points where they were.
    EXPECT_NEAR(duel.Update(2).points, 2, 0.1);

    Duel::RobotOf(duel.ann).ReplacePosition({{61, 0, 0}});
    // Alone again, Bob needs three updates to go from about 2 past zero. That only frees the
    // beacon; it is his after he has gone on to -3.
    EXPECT_EQ(duel.Update(3).owner, std::nullopt);
    EXPECT_FALSE(Duel::RobotOf(duel.ann).hasInvader());
    EXPECT_EQ(duel.Update(5).owner, Team::B);
    EXPECT_EQ(duel.bob.actor.Entity().beaconNeutralizedStatistic().total, 1u);
    EXPECT_EQ(duel.bob.actor.Entity().beaconCapturedStatistic().total, 1u);
}

TEST(Beacons, ThatAnUploadGivesToNoRealTeamBeginNeutral) {
    // Neither is team A or B, the two that can hold a beacon. A beacon given to one of them starts
    // with 0 points, not with an owner's full three.
    BeaconRush duel(Team(7), Team::Evil);
    for (const std::uint32_t id : {1u, 2u}) {
        const BeaconStateComponent& state = duel.match.server.GetEntityWithBeacon(id)->beaconState();
        EXPECT_EQ(state.owner, std::nullopt);
        EXPECT_EQ(state.points, 0);
    }
}

TEST(Beacons, AnOwnerLosesOneWhosePointsPassThroughExactlyZero) {
    BeaconRush duel(Team::A);
    duel.Enter(duel.bob);
    // Still owned by team A, but with no points left. Bob's update starts from exactly zero, so a
    // test for a change from positive to negative would miss it.
    duel.match.server.GetEntityWithBeacon(1)->beaconState().points = 0;
    EXPECT_EQ(duel.Update(1).owner, std::nullopt);
}

TEST(Beacons, LeftAloneReturnToTheirOwnerOrToZero) {
    BeaconRush duel(Team(1234));
    BeaconStateComponent& state = duel.match.server.GetEntityWithBeacon(1)->beaconState();
    EXPECT_EQ(state.owner, std::nullopt) << "an uploaded team that does not exist owns nothing";
    // Nobody owns the beacon, so its points go to zero, one with each update.
    state.points = 2;
    EXPECT_EQ(duel.Update(2).points, 0);
    // Team B's side is the negative one: without an invader nearby the points go back from -1 to
    // -3 in two updates, and the invader is cleared.
    state = {-1, Team::B, Team::A};
    EXPECT_EQ(duel.Update(2).points, -3);
    EXPECT_EQ(state.invader, std::nullopt);
}

TEST(Beacons, PayMoreInPairsUpToTheWinPointsAndRewardTheirDefenders) {
    BeaconRush duel(Team::A, Team::A);
    duel.Enter(duel.bob);
    duel.Update(1);
    // Two beacons at 50 each, times 1.5 for holding a pair, make 150 for the first update.
    EXPECT_NEAR(duel.game.beaconRushGameState().teamAPoints, 150, 8);
    // Bob still stands on the beacon, so killing him there is a defence of it.
    duel.Hit(duel.ann, duel.bob, Duel::RobotOf(duel.bob).health().value - 1);
    duel.Kill(duel.ann, duel.bob);
    // At about 150 a second this would pass 1000, so the exact total shows that the points stop at
    // the limit, which also wins the match.
    duel.match.Run(7);
    EXPECT_EQ(duel.ann.actor.Entity().beaconDefendedStatistic().total, 1u);
    EXPECT_EQ(duel.game.beaconRushGameState().teamAPoints, 1000);
    EXPECT_EQ(duel.Winner(), Team::A);
}

TEST(DeathZones, HaveTheirBounds) {
    // The size of a box is its full extent: 4 reaches 2 to either side, and the border itself is
    // inside.
    const DeathZoneComponent box{.size = {4, 2, 4}};
    // For a cylinder the first number is the radius, whose border is outside, and the second is
    // the height to either side of the centre, whose border is inside.
    const DeathZoneComponent cylinder{.size = {3, 2, 0}, .type = DeathZoneComponent::Type::Cylinder};
    EXPECT_TRUE(IsInsideDeathZone(box, {2, 1, -2}));
    EXPECT_FALSE(IsInsideDeathZone(box, {2.01F, 0, 0}));
    EXPECT_TRUE(IsInsideDeathZone(cylinder, {2.99F, -2, 0}));
    EXPECT_FALSE(IsInsideDeathZone(cylinder, {3, 0, 0}));
    EXPECT_FALSE(IsInsideDeathZone(cylinder, {0, 2.01F, 0}));
}

TEST(DeathZones, KillOnceAClientThatRunsBotsSwitchesThemOn) {
    Duel duel({}, [](TestRoom& room) {
        // Reaches from z = 75 to 125, so it holds Bob's base at 100 and leaves out Ann's at -100.
        room.Describe().AddDeathZone({.center = {0, 0, 100}, .size = {50, 50, 50}, .id = "Pit"});
    });
    const ServerEntity& robot = Duel::RobotOf(duel.bob);
    duel.match.Send(duel.ann, SetDeathZoneStateRpc{"Pit", true});
    // Ann runs no bots yet, so her message changes nothing.
    EXPECT_FALSE(robot.hasDead());

    // A brain that names Ann as its owner is what makes her client one that runs bots.
    duel.match.server.CreateEntity().AddAiBrain({duel.ann.actor.GetActorId()});
    duel.match.Send(duel.ann, SetDeathZoneStateRpc{"Pit", true});
    EXPECT_TRUE(robot.hasDead());
    EXPECT_FALSE(Duel::RobotOf(duel.ann).hasDead());
}

TEST(ClientMatchStateTracker, RaisesAnExitOnlyForAStateThatItSaw) {
    Contexts contexts;
    ClientMatchStateTracker tracker(contexts);
    ClientWarmUpService warmUp;
    ClientFinishWarmUpSystem finishing(contexts, warmUp);
    int finished = 0;
    warmUp.OnFinishWarmUp.Add([&] { ++finished; });
    ServerEntity& game = contexts.server().SetGame({});
    // Battle comes twice and is entered once, so there are two entries, Battle and EndBattle. The
    // one exit is from Battle, because nothing was seen before it. The tracker runs first in each
    // round, as the finishing system depends on its events.
    for (const GameStates state : {GameStates::Battle, GameStates::Battle, GameStates::EndBattle}) {
        game.ReplaceGameState({state});
        tracker.Execute();
        finishing.Execute();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(contexts.events().GetGroup(EventsMatcher::EnterGameState).Count(), 2);
    EXPECT_EQ(contexts.events().GetGroup(EventsMatcher::ExitGameState).GetSingleEntity()->exitGameState().state,
              GameStates::Battle);
}

} // namespace
} // namespace Qel::Lumo::Shared
