#include <future>

#include "backend/host/battle_host.h"
#include "backend/host/game_meta.h"
#include "backend/host/meta_host.h"
#include "base/files.h"
#include "ecs_world/contexts.h"
#include "meta_engine/gateway_client/ping/udp_ping_client.h"
#include "platform/support/test_socket.h"
#include "shared/netcode/srv_actor.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Shared;
using namespace Testing;

/// A host whose frames the test runs, on a clock that it moves. The meta server knows the players "p0" to "p10".
struct Battles : testing::Test {
    Battles() {
        for (int i = 0; i <= 10; ++i) {
            meta.Server().Session(Engine::PlayerId(Format("p{0}", i))).GetPlayer(Engine::OperationSource::GameClient);
        }
    }

    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition) {
        return RepeatUntil(
            [this] {
                std::ranges::for_each(clients, &TestSocket::Poll);
                host.Poll();
                host.Service();
            },
            condition);
    }

    TestSocket& Connect() {
        TestSocket& client = clients.emplace_back();
        // Each from a machine of its own: the host takes only a few peers from one address.
        client.Connect(host.Port(), ClientConnectionKey::Value, Format("127.0.0.{0}", 2 + clients.size() % 250));
        EXPECT_TRUE(RunUntil([&] { return !client.received.empty(); }));
        map = NetworkMessageFactory::ReadGreeting(std::exchange(client.received, {}).at(0));
        return client;
    }

    void Send(const TestSocket& client, auto message) const {
        client.Send(NetworkMessageFactory::Frame(map, *MakeMessage(std::move(message))));
    }

    /// What the player would have got at login.
    std::string TokenOf(const std::string& player) const {
        return tokens.CreateAuthToken(Engine::PlayerId(player)).Value;
    }

    JoinRequest Request(std::string player, std::string game = "arena") const {
        return {.GameId = std::move(game),
                .GameMode = "br",
                .GameMap = "Suburb",
                .GameConfigVersion = 1,
                .PlayerId = player,
                .OpenToJoinTime = 30,
                .CheckSum = schema,
                .AuthToken = TokenOf(player)};
    }

    /// On a new connection.
    JoinResponse Join(JoinRequest request) {
        TestSocket& client = Connect();
        if (request.MsgCheckSum.empty()) {
            request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        }
        Send(client, request);
        EXPECT_TRUE(RunUntil([&] { return !client.received.empty(); }));
        return *NetworkMessageFactory::CreateMessage(map, client.received.at(0))->As<JoinResponse>();
    }

    LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    TemporaryFolder folder;
    const GameMeta game = LoadGameMeta(Files::ContentFolder());
    const Engine::MetaRepositories store = OpenMetaStore(folder.Path(), game);
    MetaHost meta{game.Rules, store};
    const Engine::AuthTokenService tokens{Engine::AuthTokenSettingsCompanion::GetAuthTokenSettings(*store.Settings)};
    Engine::ImmediateWorkQueue metaThread;
    BattleMetaClient metaClient{meta, metaThread};
    BattleHost host{metaClient, {"127.0.0.1", 0}};
    const std::string schema = Contexts().GetContextsCheckSum();
    NetworkMessageMap map;
    std::list<TestSocket> clients;
};

TEST_F(Battles, AJoinIsCheckedBeforeItMakesARoomOrTakesAPlace) {
    const std::pair<void (*)(JoinRequest&), const char*> refusals[] = {
        {[](JoinRequest& r) { r.CheckSum = "1"; }, "WRONG_CHECK_SUM"},
        {[](JoinRequest& r) { r.MsgCheckSum = "1"; }, "WRONG_MGS_CHECK_SUM"},
        {[](JoinRequest& r) { r.PlayerId = "stranger"; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.PlayerId = " "; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.Bot = true; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.GameConfigVersion = 2; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.GameMode = "tdm"; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.GameMap = "Moon"; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.GameId = ""; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.GameId = "arena#gone"; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.AuthToken = ""; }, "INTERNAL_ERROR"},
        {[](JoinRequest& r) { r.AuthToken.back() ^= 1; }, "INTERNAL_ERROR"},
    };
    for (const std::size_t rooms : {0, 1}) {
        for (const auto& [spoil, error] : refusals) {
            JoinRequest request = Request("p1");
            spoil(request);
            EXPECT_EQ(Join(request).Error.GetOrElse(ErrorResponse()).Message, error);
            EXPECT_EQ(host.Rooms().Count(), rooms);
        }
        EXPECT_TRUE(Join(Request("p0")).Success);
    }
    EXPECT_FALSE(meta.Server().Session(Engine::PlayerId("stranger")).IsExistPlayer());

    clock.Advance(BattleHost::JoinTimeout);
    ASSERT_TRUE(RunUntil([&] { return clients.front().disconnection.HasValue(); }));
    EXPECT_FALSE(clients.back().disconnection);
}

TEST_F(Battles, ARoomTakesTenPlayersAndThenOnlyThoseWhoComeBack) {
    std::vector<SuccessJoinResponse> joined;
    for (int i = 0; i < 10; ++i) {
        joined.push_back(*Join(Request(Format("p{0}", i))).Success);
        EXPECT_EQ(joined[i].GameId, joined[0].GameId);
    }
    EXPECT_TRUE(Join(Request("p10")).Error);
    EXPECT_NE(Join(Request("p10", "other")).Success->GameId, joined[0].GameId);

    EXPECT_EQ(Join(Request("p0", joined[0].GameId)).Success->ActorId, joined[0].ActorId);
    EXPECT_TRUE(RunUntil([&] { return clients.front().disconnection.HasValue(); })) << "the older connection";
}

TEST_F(Battles, AJoinInAnotherPlayersNameIsRefusedAndThePlayerStays) {
    const SuccessJoinResponse joined = *Join(Request("p0")).Success;
    const auto expired = [this] {
        const ManualClock past(clock.UtcNow() - TimeSpan::FromHours(2));
        const ScopedClock scoped(past);
        return TokenOf("p0");
    }();
    for (const std::string& token : {std::string(), TokenOf("p1"), expired, std::string("p0")}) {
        JoinRequest impostor = Request("p0", joined.GameId);
        impostor.AuthToken = token;
        EXPECT_EQ(Join(impostor).Error.GetOrElse(ErrorResponse()).Message, "INTERNAL_ERROR");
    }
    EXPECT_TRUE(log.Contains("the join does not prove its player"));
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames > 10; }));
    EXPECT_FALSE(clients.front().disconnection) << "the player in the room";
    Room& room = *host.Rooms().Find(GameId(joined.GameId));
    EXPECT_EQ(SrvActor::GetPlayerActor(room.World(), PlayerId("p0")).GetActorId().Value(), joined.ActorId);
}

TEST_F(Battles, ASilentRoomStopsAndItsNameThenMeansAnotherGame) {
    const std::string first = Join(Request("p0")).Success->GameId;
    clock.Advance(TimeSpan::FromMinutes(5));
    ASSERT_TRUE(RunUntil([&] { return clients.front().disconnection.HasValue(); }));
    EXPECT_EQ(host.Rooms().Count(), 0U);

    EXPECT_TRUE(Join(Request("p0", first)).Error);
    EXPECT_NE(Join(Request("p0")).Success->GameId, first) << "its results would be taken for the first game's";
}

TEST_F(Battles, APeerJoinsOnceAndCannotAddBots) {
    Room& room = *host.Rooms().Find(GameId(Join(Request("p0")).Success->GameId));
    JoinRequest bot = Request("bot");
    bot.Bot = true;
    bot.DropTeam = "vezavid_rookies";
    bot.MsgCheckSum = JoinRequestCheckSum::Calc(bot);
    Send(clients.back(), bot);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("it has asked to join already"); }));
    EXPECT_EQ(room.PlayerJoined(), 2);
}

TEST_F(Battles, EchoesPings) {
    auto series = std::async([port = host.Port()] {
        return Engine::UdpPingClient::Ping("127.0.0.1", port,
                                           {.PingsCount = 2, .Timeout = TimeSpan::FromSeconds(30), .MinDelay = {}});
    });
    ASSERT_TRUE(RunUntil([&] { return series.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready; }));
    EXPECT_EQ(series.get().LostPings, 0);
}

} // namespace
} // namespace Qel::Lumo::Backend
