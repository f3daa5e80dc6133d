/*
 * Checks what a lobby tells its members and what it refuses. The fixture is itself the
 * notification service of the lobby, so each push lands in one string together with the lobby
 * version at that moment. Tests call the lobby directly and compare that string, the version and
 * the logged errors. A manual clock drives the limit on repeated log lines.
 */
#include "base/clock.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/server/lobby/lobby.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

/// A full lobby of three, owned by A, at version 3.
struct LobbyRules : testing::Test, INotificationService {
    // Joining pushes notifications too, so they are cleared to let each test start from an empty
    // string.
    LobbyRules() {
        lobby.Join(b, {});
        lobby.Join(c, {});
        pushes.clear();
    }

    /// Notes "receiver:Kind@version".
    void NotifyPlayer(const PlayerId& playerId, const Notification& notification) override {
        // Leaves only the middle of the wire name, such as "DataChanged". The version is read
        // during the call, so the expected texts also require the lobby to raise it before it
        // notifies.
        const std::string kind = Text::Replace(
            Text::Replace(WireNameOf(notification), "Qel.Meta.Engine.Core.Lobby.Lobby", ""), "NotificationDto", "");
        pushes += Format("{0}:{1}@{2} ", playerId, kind, lobby.Version());
    }

    std::string TakePushes() { return std::exchange(pushes, {}); }

    LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    const PlayerId a{"A"}, b{"B"}, c{"C"}, stranger{"S"};
    std::string pushes;
    // Declared last because it is handed the fixture itself, and a push needs `pushes` to exist
    // already. The final 3 is the member limit, which A, B and C fill.
    Lobby lobby{LobbyId("L"), a, {}, {}, *this, 3};
};

TEST_F(LobbyRules, ChangesReachEveryoneButTheirAuthor) {
    // The steps build on one another. An invitation reaches a stranger without raising the
    // version, which stays 5, while a kicked member is still told of its own removal. When the
    // owner leaves, the version rises twice, to 7 for the departure and to 8 for the new owner.
    // The last departure closes the lobby.
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { lobby.Join(b, {}); }, ""},
        {[&] { lobby.SetLobbyData(a, {{"k", 1}}); }, "B:DataChanged@4 C:DataChanged@4 "},
        {[&] { lobby.DeleteLobbyData(a, "absent"); }, ""},
        {[&] { lobby.DeleteMemberData(b, "absent"); }, "A:MemberDataChanged@5 C:MemberDataChanged@5 "},
        {[&] { lobby.InvitePlayer(a, b); }, ""},
        {[&] { lobby.InvitePlayer(a, stranger); }, "S:InvitePlayer@5 "},
        {[&] { lobby.Kick(a, stranger); }, ""},
        {[&] { lobby.Kick(a, c); }, "B:MemberLeave@6 C:MemberLeave@6 "},
        {[&] { lobby.Leave(a); }, "B:MemberLeave@7 B:OwnerChanged@8 "},
        {[&] { lobby.Leave(b); }, ""},
    };
    for (const auto& [step, expected] : steps) {
        step();
        EXPECT_EQ(TakePushes(), expected);
    }
    EXPECT_EQ(ThrownMessage([&] { lobby.Join(a, {}); }), "Lobby closed.");
    EXPECT_EQ(log.TakeErrors("Lobby closed (lobby_id=L,member_id=A)"), 1);
}

TEST_F(LobbyRules, RefusalsChangeNothing) {
    const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
        {[&] { lobby.Join(stranger, {}); }, "Max members reached."},
        {[&] { lobby.Leave(stranger); }, "Player is not a member of lobby."},
        {[&] { lobby.SetMemberData(stranger, {}); }, "Player is not a member of lobby."},
        {[&] { lobby.CreateSnapshot(stranger); }, "Player is not a member of lobby."},
        {[&] { lobby.Kick(b, c); }, "Member is not an owner."},
        {[&] { lobby.SetLobbyData(b, {}); }, "Member is not an owner."},
        {[&] { lobby.InvitePlayer(b, stranger); }, "Member is not an owner."},
    };
    for (const auto& [request, message] : refusals) {
        EXPECT_EQ(ThrownMessage<MetaEngineException>(request), message);
        EXPECT_EQ(log.TakeErrors("lobby_id=L"), 1);
        // The same refusal by the same player occurs in several rows, and without this minute its
        // log line would be held back.
        clock.Advance(TimeSpan::FromMinutes(1));
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(ThrownMessage<MetaEngineException>([&] { lobby.Kick(b, c); }), "Member is not an owner.");
    }
    EXPECT_EQ(log.TakeErrors("Member is not an owner"), 1) << "a repeated refusal is written once a minute";
    // Of the 1000 refusals the first was written and 999 were held back; the next line after the
    // minute carries that count.
    clock.Advance(TimeSpan::FromMinutes(1));
    EXPECT_THROW(lobby.Kick(b, c), MetaEngineException);
    EXPECT_EQ(log.TakeErrors("Member is not an owner (lobby_id=L,member_id=B) (and 999 more like it)"), 1);
    EXPECT_EQ(lobby.Version(), Version(3));
    EXPECT_EQ(pushes, "");
}

TEST_F(LobbyRules, AnOwnerWhoKicksItselfIsReplaced) {
    lobby.Kick(a, a);
    // Either remaining member may inherit the lobby, so the test doesn't fix the choice.
    EXPECT_THAT(lobby.OwnerId(), testing::AnyOf(b, c));
    EXPECT_EQ(pushes, "B:MemberLeave@4 C:MemberLeave@4 B:OwnerChanged@5 C:OwnerChanged@5 ");
}

} // namespace
} // namespace Qel::Meta::Engine
