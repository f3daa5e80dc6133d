// What hostile players tried against the battle host, each as it was found: with the host's real rooms over real UDP
// on loopback, its meta server over real SQLite, and the clock that the test moves.
#include <future>
#include <regex>

#include "backend/host/battle_host.h"
#include "backend/host/game_meta.h"
#include "backend/host/meta_host.h"
#include "base/files.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_engine/gateway_client/ping/udp_ping_client.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/support/peer_flood.h"
#include "platform/support/test_socket.h"
#include "shared/rules/game_components.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Shared;
using namespace Testing;

constexpr TimeSpan FrameTime = TimeSpan::FromMilliseconds(1000 / BattleHost::FramesPerSecond);

/// The game's content with battles that are over soon.
struct ShortBattles : TemporaryFolder {
    ShortBattles() {
        std::filesystem::copy(Files::ContentFolder(), Path(), std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = Path() / "Tables/settings.yaml";
        Files::WriteAtomically(
            settings, std::regex_replace(Files::ReadText(settings), std::regex(R"((TDM.Duration,) +\w+)"), "$1 20s"));
    }
};

/// A battle host and its meta server in this process, and players "p0" to "p49" that the meta server knows.
struct HostileBattles : testing::Test {
    HostileBattles() {
        for (int i = 0; i < 50; ++i) {
            meta.Server().Session(Engine::PlayerId(Format("p{0}", i))).GetPlayer(Engine::OperationSource::GameClient);
        }
    }

    /// One frame, a frame's time later.
    void Step() {
        clock.Advance(FrameTime);
        std::ranges::for_each(clients, &TestSocket::Poll);
        if (flood) {
            flood->Poll();
        }
        host.Poll();
        host.Service();
    }

    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition) {
        return RepeatUntil([this] { Step(); }, condition);
    }

    JoinRequest Request(const std::string& player, std::string game = "arena") const {
        JoinRequest request{.GameId = std::move(game),
                            .GameMode = "tdm",
                            .GameMap = "Suburb_TDM",
                            .GameConfigVersion = 1,
                            .PlayerId = player,
                            .WaitPlayersTime = 0,
                            .OpenToJoinTime = 30,
                            .CheckSum = Contexts().GetContextsCheckSum(),
                            .AuthToken = tokens.CreateAuthToken(Engine::PlayerId(player)).Value};
        return request;
    }

    /// On a new connection: the room's game id, or the refusal. Each from a machine of its own, unless an address is
    /// named: the host takes only a few peers from one address.
    std::pair<TestSocket*, JoinResponse> Join(JoinRequest request, std::string from = {}) {
        TestSocket& client = clients.emplace_back();
        client.Connect(host.Port(), ClientConnectionKey::Value,
                       from.empty() ? Format("127.0.0.{0}", 2 + clients.size() % 250) : from);
        EXPECT_TRUE(RunUntil([&] { return !client.received.empty(); }));
        map = NetworkMessageFactory::ReadGreeting(std::exchange(client.received, {}).at(0));
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        client.Send(NetworkMessageFactory::Frame(map, *MakeMessage(std::move(request))));
        EXPECT_TRUE(RunUntil([&] { return !client.received.empty(); }));
        return {&client, *NetworkMessageFactory::CreateMessage(map, client.received.at(0))->As<JoinResponse>()};
    }

    std::string GameIdOf(const std::string& player, std::string game = "arena") {
        const JoinResponse response = Join(Request(player, std::move(game))).second;
        EXPECT_TRUE(response.Success) << player;
        return response.Success ? response.Success->GameId : std::string();
    }

    /// As the player's client asks, over its own connection to the meta server.
    std::string ExecuteAsClient(const std::string& player, const Engine::AnyCommand& command,
                                const std::string& transactionId) {
        Engine::GatewayPeer peer{Engine::PlayerId(player)};
        const auto request = Engine::MakeCommandRequest(command, Engine::TransactionId(transactionId),
                                                        Engine::MsgPackSerializer::Instance());
        try {
            meta.Server().Router().Get(Engine::RpcCode::PlayerExecuteCommand).Answer(peer, std::any(request));
            return {};
        } catch (const Exception& refusal) {
            return refusal.Message();
        }
    }

    Model::LumoPlayer PlayerOf(const std::string& player) {
        const Engine::Versioned<Engine::PlayerSnapshot> snapshot =
            meta.Server().Session(Engine::PlayerId(player)).GetPlayer(Engine::OperationSource::GameClient);
        const auto config = meta.Server().Repositories().GameConfigs->FindUpdateAfter({});
        return {Engine::Player::ReadOnly(snapshot.Value, *config), Model::PlayerUtils::GetGameConfig(*config)};
    }

    GameStates StateOf(const std::string& gameId) {
        const ServerEntity& game = *host.Rooms().Find(GameId(gameId))->World().server().gameEntity();
        return game.hasGameState() ? game.gameState().state : GameStates::WarmUp;
    }

    LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    ShortBattles content;
    TemporaryFolder folder;
    const GameMeta game = LoadGameMeta(content.Path());
    const Engine::MetaRepositories store = OpenMetaStore(folder.Path(), game);
    MetaHost meta{game.Rules, store};
    const Engine::AuthTokenService tokens{Engine::AuthTokenSettingsCompanion::GetAuthTokenSettings(*store.Settings)};
    Engine::ImmediateWorkQueue metaThread;
    BattleMetaClient metaClient{meta, metaThread};
    BattleHost host{metaClient, {"127.0.0.1", 0}};
    NetworkMessageMap map;
    std::list<TestSocket> clients;
    std::optional<PeerFlood> flood;
};

TEST_F(HostileBattles, CommandsUnderTheGamesIdsLeaveTheBattleCountingForEveryone) {
    const std::string gameId = GameIdOf("p0");
    EXPECT_EQ(GameIdOf("p1"), gameId);
    // Whatever a client may learn of the game's transactions, before the battle and during it.
    for (const std::string& id : {gameId, gameId + "_early", gameId + "_p0", gameId + "_p1"}) {
        EXPECT_EQ(ExecuteAsClient("p0", Model::RateUsIncCommand{}, id), "");
    }
    EXPECT_THAT(ExecuteAsClient("p1", Model::RateUsIncCommand{}, "battle/" + gameId), testing::HasSubstr("a battle's"));

    ASSERT_TRUE(RunUntil([&] { return host.Rooms().Find(GameId(gameId)) == nullptr; }));
    for (const char* player : {"p0", "p1"}) {
        const Model::LumoPlayer played = PlayerOf(player);
        EXPECT_EQ(played.BattlesCount(), 1) << player;
        EXPECT_EQ(played.GamesStartedCount(), 1) << player;
        EXPECT_GT(played.AccountProgression[played.CurrentFaction()].TotalExp(), 0) << player;
    }
    EXPECT_EQ(PlayerOf("p2").BattlesCount(), 0);
    EXPECT_FALSE(log.Contains("already exists"));
}

TEST_F(HostileBattles, FreeAccountsHoldOneRoomEachOnlyWhileTheyAreInItAndForABoundedWait) {
    // 45 connections of 30 accounts, each asking for a room of its own and the longest wait.
    std::vector<TestSocket*> hostile;
    int refused = 0;
    for (int i = 0; i < 45; ++i) {
        JoinRequest request = Request(Format("p{0}", i % 30), Format("room{0}", i));
        request.WaitPlayersTime = 600;
        request.OpenToJoinTime = 600;
        const auto [client, response] = Join(request);
        hostile.push_back(client);
        refused += response.Error.HasValue();
    }
    EXPECT_EQ(refused, 15);
    EXPECT_EQ(log.Count("the player is in a room of their own already"), 1) << "a line a minute of each kind";
    EXPECT_EQ(host.Rooms().Count(), 30U);

    // The honest player still gets a room, and its wait is bounded like anyone's.
    JoinRequest patient = Request("p49", "honest");
    patient.WaitPlayersTime = 600;
    const DateTime created = clock.UtcNow();
    const std::string honest = Join(patient).second.Success.GetOrElse(SuccessJoinResponse()).GameId;
    ASSERT_NE(host.Rooms().Find(GameId(honest)), nullptr);

    // Gone, they hold nothing for long.
    for (TestSocket* client : hostile) {
        client->manager.Stop();
    }
    ASSERT_TRUE(RunUntil([&] { return host.Rooms().Count() == 1; }));
    EXPECT_EQ(log.Count("Room stopped: nobody is in it"), 30);
    EXPECT_TRUE(Join(Request("p0", "again")).second.Success);

    ASSERT_TRUE(RunUntil([&] { return StateOf(honest) == GameStates::Battle; }));
    const TimeSpan warmUp = PlayerOf("p49").Config.Value->TypedSettings.WarmUpSettings.RegularBattlesWarmUpTime;
    EXPECT_LE(clock.UtcNow() - created, TimeSpan::FromSeconds(BattleRooms::MaxWaitSeconds) + warmUp);
}

// As found: 40 free accounts of one address, each in a room of its own, filled the host, and the next player was told
// that it was full. The address has only a few peers at once, so each that is refused makes way for the next.
TEST_F(HostileBattles, OneAddressStartsAFewRoomsHoweverManyAccountsItHas) {
    const auto seek = [&](int player, const std::string& room, const char* from = "127.0.2.1") {
        JoinRequest request = Request(Format("p{0}", player), room);
        request.WaitPlayersTime = 600;
        const auto [client, response] = Join(request, from);
        if (response.Error) {
            client->manager.Stop();
        }
        return response;
    };
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        refused += seek(i, Format("room{0}", i)).Error.HasValue();
    }
    EXPECT_EQ(refused, 36);
    EXPECT_EQ(host.Rooms().Count(), BattleRooms::MaxRoomsPerAddress);
    EXPECT_TRUE(log.Contains("the address has started 4 rooms that run already"));
    const std::string honest = GameIdOf("p49", "honest");
    EXPECT_EQ(GameIdOf("p48", honest), honest);

    // Those who leave their rooms, and are free to start another, gain nothing while the rooms wait for them.
    for (TestSocket& client : std::views::take(clients, BattleRooms::MaxRoomsPerAddress)) {
        client.manager.Stop();
    }
    EXPECT_TRUE(seek(0, "elsewhere", "127.0.2.2").Success) << "the host has seen p0 leave";
    EXPECT_TRUE(seek(1, "again").Error);
    ASSERT_TRUE(RunUntil([&] { return host.Rooms().Count() == 2; }));
    EXPECT_TRUE(seek(1, "again").Success);
    EXPECT_NE(host.Rooms().Find(GameId(honest)), nullptr);
}

TEST_F(HostileBattles, ARoomsNameHoldsNoUnprintedCharacter) {
    for (const std::string& name : {std::string("a\nRoom stopped (game_id=x)"), std::string("\x1b[31mred\a"),
                                    std::string("nul\0name", 8), std::string("\xc2\x85next"), std::string("\xff"),
                                    std::string("\xe2\x80\xae"
                                                "evil")}) {
        EXPECT_TRUE(Join(Request("p0", name)).second.Error) << name;
    }
    EXPECT_EQ(log.Count("a room's name has 1 to 64 bytes of printed characters"), 1) << "a line a minute of each kind";
    EXPECT_EQ(host.Rooms().Count(), 0U);
    EXPECT_TRUE(Join(Request("p0", "Ann's room")).second.Success);
}

// As found: 1,100 peers from each of two addresses, with the key that every client knows and no account, try again and
// again to take every place; meanwhile two players join a battle and play it through, and another pings the host.
TEST_F(HostileBattles, APeerFloodFromTwoAddressesHoldsAFewPlacesAndALineOfTheLogEachMinute) {
    constexpr int EachAddress = 1100;
    const DateTime start = clock.UtcNow();
    flood.emplace(host.Port(), ClientConnectionKey::Value, std::vector<std::string>{"127.0.1.1", "127.0.1.2"},
                  EachAddress);
    // Until every first attempt has been let in or has failed, and those let in have been dropped again.
    ASSERT_TRUE(RunUntil([&] {
        return flood->Failed() >= 2 * (EachAddress - static_cast<int>(BattleHost::MaxPeersPerAddress)) &&
               flood->Dropped() >= 2 * static_cast<int>(BattleHost::MaxPeersPerAddress);
    }));

    auto pings = std::async([port = host.Port()] {
        return Engine::UdpPingClient::Ping("127.0.0.1", port, {.Timeout = TimeSpan::FromSeconds(30), .MinDelay = {}});
    });
    const std::string gameId = GameIdOf("p0");
    EXPECT_EQ(GameIdOf("p1"), gameId);
    ASSERT_TRUE(RunUntil([&] { return pings.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(pings.get().LostPings, 0);
    ASSERT_TRUE(RunUntil([&] { return host.Rooms().Find(GameId(gameId)) == nullptr; }));
    for (const char* player : {"p0", "p1"}) {
        EXPECT_EQ(PlayerOf(player).BattlesCount(), 1) << player;
    }
    // The flood's attempts fail in real time, and those let in are dropped on the test's clock.
    EXPECT_GT(flood->Failed(), 2 * flood->Dropped()) << "a few get in from each address, again and again";

    // However many were dropped, a line of their kind each minute, and the next counts those held back.
    const int minutes = static_cast<int>((clock.UtcNow() - start).TotalMinutes()) + 1;
    EXPECT_LE(log.Count("it has joined no room"), minutes);
    EXPECT_GT(flood->Dropped(), 10 * minutes);
    clock.Advance(TimeSpan::FromMinutes(1));
    const int dropped = flood->Dropped();
    ASSERT_TRUE(RunUntil([&] { return flood->Dropped() > dropped; }));
    EXPECT_TRUE(log.Contains("reason=it has joined no room) (and "));
    flood.reset();
}

} // namespace
} // namespace Qel::Lumo::Backend
