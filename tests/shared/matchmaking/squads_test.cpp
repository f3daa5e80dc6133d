/*
 * Plays the life of a squad as one client, Me, sees it, against an in-process gateway on which the
 * tests act for the other players. Commands go through me.squads and complete while frames tick;
 * what the others do goes straight to the gateway's lobby API and reaches the client as a push or,
 * with pushes suppressed, through a periodic check. Timeouts are reached by advancing a manual
 * clock. The expected strings are the events since they were last taken and the roster as the
 * client knows it.
 */
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "shared/matchmaking/squads/squad_member_data_key.h"
#include "shared/support/squad_client.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Shared {
namespace {

using namespace SquadMemberDataKey;
using namespace Testing;

/// The local player "Me", among others whom the test plays through the in-process gateway. Only Ann has a profile.
struct Squads : testing::Test {
    Squads() {
        gateway->SetExternalPlayerPublicProfile(ann, "Ann", true, {});
        gateway->SetExternalPlayerPublicProfile(me.CurrentPlayerId(), "Me", true, {});
    }

    // Moves the clock before ticking, so that a timeout reached by the wait is acted on within the
    // ten frames. Taking the events clears them, so an empty string later means that nothing new
    // happened.
    std::string EventsAfter(TimeSpan wait = {}) {
        clock.Advance(wait);
        frames.Tick(10);
        return me.TakeEvents();
    }

    // Takes the event of the invite as well, so the caller starts with none pending.
    SquadInviteIncome InviteFromAnn() {
        others.Create(ann, {}, {}, 5);
        others.InvitePlayer(ann, me.CurrentPlayerId());
        EXPECT_EQ(EventsAfter(), "invited by Ann; ");
        return me.squads.GetIncomeInvites().at(0);
    }

    // An age sets the time of the start back without moving the clock, as if the news had been
    // long on its way.
    void AnnStarts(int battleNumber, TimeSpan age = {}) {
        others.SetLobbyData(ann, {{SquadReadyToBattleNumber, battleNumber},
                                  {SquadReadyToBattleTime, clock.UtcNow() - age},
                                  {SquadReadyToBattleStatus, true}});
    }

    LogGuard log;
    // The order of these members matters: the clock is in force and the gateway exists before the
    // client is built, and the client is destroyed before them.
    ManualClock clock;
    ScopedClock scopedClock{clock};
    ManualFrames frames;
    const Engine::PlayerId ann{"ann"}, bob{"bob"};
    std::shared_ptr<Engine::TestKitGatewayTransport> gateway = std::make_shared<Engine::TestKitGatewayTransport>(
        TestRules(), Engine::TestKitGatewayTransportOptions{.ConnectionTime = {}, .LagTime = {}});
    const Engine::TestKitLobbyExternalApi& others = gateway->LobbyExternalApi();
    SquadClient me{frames, gateway, "Me"};
};

TEST_F(Squads, CommandsRunInTurnAndAFailedOneHoldsNobodyUp) {
    // There is no squad yet when the kick's turn comes, so it fails; the two commands queued
    // behind it still run.
    const auto early = me.squads.KickPlayer(ann);
    const auto created = me.squads.CreateSquad();
    const auto invited = me.squads.InvitePlayer(ann);
    EXPECT_FALSE(early.IsCompleted());

    EXPECT_EQ(frames.Finish(invited)->GetSquadOutcomeInvites().size(), 1U);
    EXPECT_EQ(MessageOf(early.Error()), "Can't kick player from squad because it not exist.");
    EXPECT_EQ(created.Result()->MaxMembersCount(), 5);

    // Disposal fails the command that is still waiting. The join after it raises no event and
    // leaves the roster as last known.
    const auto never = me.squads.LeaveSquad();
    me.squads.Dispose();
    others.Join(ann, {});
    EXPECT_THROW(frames.Finish(never), ObjectDisposedException);
    EXPECT_EQ(EventsAfter(), "");
    EXPECT_EQ(me.Roster(), "Me(owner)");
}

TEST_F(Squads, AnOutgoingInviteEndsWithTheJoinOrItsLifetime) {
    me.squads.CreateSquad();
    me.squads.InvitePlayer(ann);
    frames.Finish(me.squads.InvitePlayer(bob));
    others.Join(ann, {});
    EXPECT_EQ(EventsAfter(), "joined; ");
    // Ann's invite ended with her join, so Bob's alone expires, though both were sent together.
    EXPECT_EQ(EventsAfter(SquadClient::Timeouts.OutcomeInvite), "outcome expired; ");

    frames.Finish(me.squads.KickPlayer(ann));
    EXPECT_EQ(EventsAfter(), "");
    EXPECT_EQ(me.Roster(), "Me(owner)");
}

TEST_F(Squads, AnIncomingInviteOutlastsARepeatAndAFailedJoinButNotItsLifetime) {
    const SquadInviteIncome invite = InviteFromAnn();
    others.InvitePlayer(ann, me.CurrentPlayerId());
    // The repeated invite raises no event and does not restart the lifetime: after 20 of its 60
    // seconds, 40 are left.
    EXPECT_EQ(EventsAfter(TimeSpan::FromSeconds(20)), "");
    EXPECT_EQ(invite.TimeTillExpire(), TimeSpan::FromSeconds(40));

    // Ann is alone in her squad, so the lobby closes when she leaves. The failed accept keeps the
    // invite listed until its time is up.
    others.Leave(ann);
    EXPECT_EQ(ThrownMessage([&] { return frames.Finish(me.squads.AcceptInvite(invite)); }), "Lobby closed.");
    EXPECT_EQ(log.TakeErrors("Lobby closed"), 1);
    EXPECT_EQ(me.squads.GetIncomeInvites().size(), 1U);

    EXPECT_EQ(EventsAfter(TimeSpan::FromSeconds(40)), "income expired; ");
    EXPECT_FALSE(me.squads.RejectIncomeInvite(invite.SquadId));
}

TEST_F(Squads, PushesAreAppliedAndAGapFetchesTheLobby) {
    frames.Finish(me.squads.AcceptInvite(InviteFromAnn()));
    // Bob's join is not pushed, so the push about his readiness follows a gap. The client fetches
    // the lobby and reports both.
    gateway->SetSuppressNotifications(true);
    others.Join(bob, {});
    gateway->SetSuppressNotifications(false);
    others.SetLobbyMemberData(bob, {{MemberReadyToBattleStatus, true}, {MemberReadyToBattleNumber, 0}});
    EXPECT_EQ(EventsAfter(), "joined; ready; ");
    // Bob has no public profile, so his id is shown after a hash sign.
    EXPECT_EQ(me.Roster(), "Ann(owner) Me #bob(ready)");

    others.Kick(ann, bob);
    others.Leave(ann);
    EXPECT_EQ(EventsAfter(), "left; left; owner changed; ");
    EXPECT_EQ(me.Roster(), "Me(owner)");
}

TEST_F(Squads, TheEndOfASquadIsNoticedWithOrWithoutAPush) {
    const SquadInviteIncome invite = InviteFromAnn();
    for (const bool isPushLost : {false, true}) {
        frames.Finish(me.squads.AcceptInvite(invite));
        gateway->SetSuppressNotifications(isPushLost);
        others.Kick(ann, me.CurrentPlayerId());
        // A kick whose push is lost is noticed at the next periodic check, hence the wait of one
        // period.
        EXPECT_EQ(EventsAfter(isPushLost ? SquadClient::Timeouts.CheckSquadPeriod : TimeSpan()), "kicked; ");
        EXPECT_EQ(me.Roster(), "");
    }

    // Pushes are still suppressed from the last round. By the time of the check the lobby is gone,
    // so the squad counts as disbanded and Me not as kicked.
    frames.Finish(me.squads.AcceptInvite(invite));
    others.Kick(ann, me.CurrentPlayerId());
    others.Leave(ann);
    EXPECT_EQ(EventsAfter(SquadClient::Timeouts.CheckSquadPeriod), "disbanded; ");
    EXPECT_EQ(log.TakeErrors("lobby_id="), 2);
}

TEST_F(Squads, AStartIsFollowedOnceAndOnlyWhileItIsFresh) {
    frames.Finish(me.squads.AcceptInvite(InviteFromAnn()));
    frames.Finish(me.squads.SetIsReadyToBattle(true));
    AnnStarts(0);
    AnnStarts(0);
    EXPECT_EQ(EventsAfter(), "go squad_0 with 2; ");
    EXPECT_EQ(me.Roster(), "Ann(owner) Me");

    others.SetLobbyMemberData(ann, {{MemberReadyToBattleStatus, true}, {MemberReadyToBattleNumber, 0}});
    others.SetLobbyData(ann, {{SquadReadyToBattleStatus, false}});
    EXPECT_EQ(EventsAfter(), "cancel; ");

    // An age of exactly the limit, 30 seconds, is already stale: the start is logged and not
    // followed. Its number still counts, so battles 0 and 1 make two.
    AnnStarts(1, SquadClient::Timeouts.GoToMatchMakingQueue);
    EXPECT_EQ(EventsAfter(), "");
    EXPECT_TRUE(log.Contains("battle_number=1,squad_time_since_ready=30.00s"));
    EXPECT_EQ(me.squads.TryGetCurrentSquad()->BattlesCount(), 2);
}

TEST_F(Squads, AJoinerGetsReadyForTheNextBattleWithoutStartingTheLastOne) {
    const SquadInviteIncome invite = InviteFromAnn();
    AnnStarts(3);
    frames.Finish(me.squads.AcceptInvite(invite));
    frames.Finish(me.squads.SetIsReadyToBattle(true));

    // Ann started battle 3 before Me joined, so Me has to be stored as ready for 3 + 1 = 4. The
    // lobby is read from the gateway to see what was really sent.
    const auto lobby = frames.Finish(me.client.Lobby.GetLobby(invite.SquadId, {}));
    EXPECT_EQ(lobby->Value.Members.at(1).Data.Get(MemberReadyToBattleNumber).AsInt(), 4);
    EXPECT_EQ(EventsAfter(SquadClient::Timeouts.CheckSquadPeriod), "");
    EXPECT_EQ(me.Roster(), "Ann(owner) Me(ready)");
}

TEST_F(Squads, AFailedReconnectionFailsTheCommandAndChecksGoOn) {
    frames.Finish(me.squads.CreateSquad());
    gateway->SetSuppressNotifications(true);
    others.Join(ann, {});

    me.canReconnect = false;
    // Without a connection the command throws and the next check finds nothing. The check after
    // the connection is back must still come, and it finds Ann's join.
    EXPECT_THROW(frames.Finish(me.squads.SetIsReadyToBattle(true)), SocketException);
    EXPECT_EQ(EventsAfter(SquadClient::Timeouts.CheckSquadPeriod), "");

    me.canReconnect = true;
    EXPECT_EQ(EventsAfter(SquadClient::Timeouts.CheckSquadPeriod), "joined; ");
}

} // namespace
} // namespace Qel::Lumo::Shared
