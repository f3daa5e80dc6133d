/*
 * Plays joins against a whole test room whose peers record what is sent to them, then reads the
 * outcome from the responses, the server's entities, the log and the room's own state. Most tests
 * send a join request first and only then start or run the battle, because actors come from joins
 * and the bots that fill a team come at the start. Errors that a test provokes are taken out of
 * the log by their text and counted.
 */
#include "shared/bots/ai_components.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(Joining, AMatchedPlayerGetsTheirTeamAndRobotsAndKeepsThemOverAReconnect) {
    TestRoom test;
    const TestPlayer ann = test.Join("ann", "b");
    EXPECT_EQ(ann.peer->Last<JoinResponse>()->Success->ActorId, 1U);
    EXPECT_EQ(ann.actor.Entity().team().value, Team::B);
    EXPECT_EQ(ann.actor.AvailableMechCount(), 5);

    // The same player asks again on a new peer. The actor keeps id 1 and its five robots, the new
    // peer takes the place of the old one, and the old one is told why it was dropped.
    const auto second = test.RequestJoin("ann");
    EXPECT_EQ(second->Last<JoinResponse>()->Success->ActorId, 1U);
    EXPECT_EQ(ann.peer->disconnectReason, "New join requested.");
    EXPECT_EQ(ann.actor.TryGetPeer(), second.get());
    EXPECT_EQ(ann.actor.GetDropTeamMembers().size(), 5U);
    EXPECT_EQ(test.commands.size(), 1U) << "the battle counts once";
    EXPECT_TRUE(test.room.IsOpenToJoin(0));
    EXPECT_FALSE(test.room.IsOpenToJoin(1));
}

TEST(Joining, ABadRequestIsAnsweredAndLeavesNoActor) {
    const std::vector<std::tuple<JoinRequest, std::string, std::string>> cases{
        {{.MsgCheckSum = "forged"}, "WRONG_MGS_CHECK_SUM", "Message checksum mismatch"},
        {{.CheckSum = "older"}, "WRONG_CHECK_SUM", "Context checksum mismatch"},
        {{.DropTeam = "unknown"}, "INTERNAL_ERROR", "drop team not configured"},
        {{.PlayerId = "bot", .TeamId = -3, .Bot = true, .DropTeam = "hermit_assault"},
         "INTERNAL_ERROR",
         "team is not valid"},
    };
    for (const auto& [request, answer, logged] : cases) {
        // A fresh room for each case makes 1 the id that a first actor would get, so finding no
        // actor 1 shows that the refused request made none.
        TestRoom test;
        EXPECT_EQ(test.RequestJoin("ann", request)->Last<JoinResponse>()->Error->Message, answer);
        EXPECT_EQ(test.log.TakeErrors(logged), 1) << logged;
        EXPECT_EQ(test.server.FindActor(RukActorId(1)), nullptr);
    }
}

TEST(Joining, ABotTakesAnyTeamThatExists) {
    TestRoom test;
    for (const int teamId : {-2, 7}) {
        const std::string name = Format("bot{0}", teamId);
        test.RequestJoin("ann", {.PlayerId = name, .TeamId = teamId, .Bot = true, .DropTeam = "hermit_assault"});
        EXPECT_EQ(SrvActor::GetPlayerActor(test.contexts, PlayerId(name)).Entity().team().value.Id(), teamId);
    }
}

TEST(Joining, OnlyPeersBoundToThisGameAreHeard) {
    TestRoom test;
    const auto peer = std::make_shared<Qel::Testing::RecordingPeer>();
    // The first request comes from a peer without a game, the second from the same peer bound to
    // another one. Both are logged, which makes two errors, and neither gets an answer.
    test.room.Handle(peer, MakeMessage(JoinRequest{}));
    peer->TryBind(GameId("other"), PlayerId("ann"));
    test.room.Handle(peer, MakeMessage(JoinRequest{}));
    test.Step();
    EXPECT_EQ(test.log.TakeErrors("Unexpected message from"), 2);
    EXPECT_TRUE(peer->received.empty());
}

TEST(Joining, BotsFillBothTeamsAtTheStartAndPassToWhoeverIsOnline) {
    TestRoom test({.maxPlayers = 6});
    const TestPlayer ann = test.Join("ann", "a");
    const TestPlayer bob = test.Join("bob", "a");
    test.StartBattle();
    test.Run(0.5F);
    ann.peer->Disconnect("gone");
    test.Run(0.5F);

    std::map<Team, int> bots;
    for (ServerEntity& bot : test.server.GetGroup(ServerMatcher::Bot)) {
        ++bots[bot.team().value];
        const ServerEntity* robot = SrvActor(bot, test.contexts).GetSpawnedCharacter();
        ASSERT_NE(robot, nullptr);
        EXPECT_EQ(bot.aiBrain().ownerId, bob.actor.GetActorId());
        EXPECT_EQ(robot->aiBrain().ownerId, bob.actor.GetActorId());
    }
    // Six places make three a team. Ann and Bob hold two of team A's, which leaves one bot for A
    // and three for B.
    EXPECT_EQ(bots, (std::map<Team, int>{{Team::A, 1}, {Team::B, 3}}));
    EXPECT_FALSE(test.room.IsOpenToJoin(0));
}

TEST(Joining, TheRoomClosesSomeTimeIntoTheBattleAndEndsAMinuteAfterIt) {
    TestRoom test({.maxPlayers = 3});
    test.Join("ann", "a");
    test.Join("bob", "b");
    test.StartBattle();
    test.Run(29);
    EXPECT_TRUE(test.room.IsOpenToJoin(0));
    test.Run(2);
    EXPECT_FALSE(test.room.IsOpenToJoin(0));

    test.room.GameFinished();
    test.clock.Advance(TimeSpan::FromSeconds(59));
    // A second call must not start the minute again: 59 s and 1 s add up to 60 only if they are
    // counted from the first call.
    test.room.GameFinished();
    EXPECT_TRUE(test.room.IsAlive());
    test.clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_FALSE(test.room.IsAlive());
}

} // namespace
} // namespace Qel::Lumo::Shared
