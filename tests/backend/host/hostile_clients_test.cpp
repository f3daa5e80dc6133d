// What hostile peers tried against the host, each as it was found: over its real sockets, against its real SQLite,
// while an honest player goes on.
#include <thread>

#include "backend/host/game_meta.h"
#include "backend/host/gateway_listener.h"
#include "backend/host/meta_host.h"
#include "backend/support/host_process.h"
#include "backend/support/hostile_peers.h"
#include "base/files.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/raw_socket.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/support/test_socket.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using namespace Testing;
using namespace std::chrono_literals;

/// The built host, with the game's content, and a player who plays through every attack.
struct HostileClients : testing::Test {
    /// Until the host holds no more than a tenth above what it held at the start.
    [[nodiscard]] bool MemoryComesBack() const {
        if (!MemoryIsMeasurable()) {
            return true;
        }
        return RepeatUntil([] { std::this_thread::sleep_for(10ms); },
                           [&] { return host.ResidentMemory() <= baseline + baseline / 10; });
    }

    LogGuard log;
    TemporaryFolder folder;
    HostProcess host{folder.Path()};
    TcpPlayer ann{host.GatewayPort(), "ann"};
    const std::size_t baseline = (ann.Plays(), host.ResidentMemory());
};

TEST_F(HostileClients, NobodyButTheBattleServerReportsABattle) {
    TcpPlayer mallory(host.GatewayPort(), "mallory");
    for (int forged = 0; forged < 50; ++forged) {
        ASSERT_EQ(ThrownMessage([&] { Await(mallory.ForgeAWin()); }), "Only a battle server may report this");
        ASSERT_EQ(
            ThrownMessage([&] { Await(mallory.manager.ExecuteCommand(Model::TrackPlayerJoinedToGameCommandV1{})); }),
            "Only a battle server may report this");
    }
    const Model::LumoPlayer player = mallory.Player();
    EXPECT_EQ(player.BattlesCount(), 0);
    EXPECT_EQ(player.GamesStartedCount(), 0);
    EXPECT_EQ(player.AccountProgression.Level(), 0);
    ann.Plays();
}

TEST_F(HostileClients, ANameIsWhatTheScreensShow) {
    const std::pair<std::string, std::string> names[] = {
        {std::string(200'000, 'W'), "A name has at most 20 characters"},
        {"\u202Eevil", "A name can't hold control characters"},
        {std::string("Ann\0Bob", 7), "A name can't hold control characters"},
        {"Ann\nBob", "A name can't hold control characters"},
        {" \t ", "A name can't be blank"},
        {" Ann ", ""},
        {"Жанна Д'Арк из Орлеа", ""},
    };
    for (const auto& [name, refusal] : names) {
        EXPECT_EQ(ThrownMessage([&] { Await(ann.manager.ExecuteCommand(ChangePlayerNameCommand{{}, name})); }), refusal)
            << name.substr(0, 20);
    }
    EXPECT_EQ(ann.Player().Name(), "Жанна Д'Арк из Орлеа");
}

TEST_F(HostileClients, HalfSentFramesAreBoundedAndTheirMemoryReturns) {
    std::vector<RawSocket> rogues;
    for (int i = 0; i < 10; ++i) {
        std::ranges::move(SendHalfFrames(host.GatewayPort(), 100), std::back_inserter(rogues));
        ann.Plays();
    }
    ann.Plays();
    EXPECT_TRUE(!MemoryIsMeasurable() || host.ResidentMemory() < baseline + 64 * Sizes::MB);
    rogues.clear();
    EXPECT_TRUE(MemoryComesBack());
    ann.Plays();
}

TEST_F(HostileClients, OneAccountMakesFewSmallLobbies) {
    TcpPlayer mallory(host.GatewayPort(), "mallory");
    const Bundle large(BundleSnapshot{{"filler", std::string(900 * Sizes::KB, 'x')}});
    EXPECT_EQ(ThrownMessage([&] { Await(mallory.client.Lobby.Create(large, {}, 5)); }),
              "Lobby data can't be longer than 16384 bytes");

    int made = 0;
    for (int i = 0; i < 1000; ++i) {
        made += ThrownMessage([&] { Await(mallory.client.Lobby.Create({}, {}, 5)); }).empty();
    }
    EXPECT_EQ(made, 4);
    const LobbyId lobby = Await(ann.client.Lobby.Create({}, {}, 5)).Value.Id;
    for (int i = 0; i < 100; ++i) {
        const BundleSnapshot chunk{{Format("part{0}", i), std::string(8 * Sizes::KB, 'x')}};
        if (!ThrownMessage([&] { Await(ann.client.Lobby.SetLobbyData(lobby, chunk.Entries())); }).empty()) {
            EXPECT_EQ(i, 1) << "the second chunk fills the lobby";
            break;
        }
    }
    EXPECT_TRUE(MemoryComesBack());
    ann.Plays();
}

TEST_F(HostileClients, TheLogNamesNoPlayerWhoLogsIn) {
    TcpPlayer(host.GatewayPort(), "bob").Plays();
    EXPECT_FALSE(host.HasSaid(ann.id.Value()));
}

/// A host in this process, whose deadlines the test can wait out.
struct Deadlines : testing::Test {
    LogGuard log;
    TemporaryFolder folder;
    GameMeta game{TestRules(), {TestConfig(5)}};
    MetaHost host{game.Rules, OpenMetaStore(folder.Path(), game)};
    GatewayListener listener{host, "127.0.0.1", 0,
                             GatewayLimits{.IdleTimeout = TimeSpan::FromMilliseconds(600),
                                           .TransferTimeout = TimeSpan::FromMilliseconds(300),
                                           .MaxConnectionsPerAddress = 4}};
};

TEST_F(Deadlines, SilentAndSlowPeersAreClosedAndBusyOnesStay) {
    const RawSocket silent = RawSocket::Connect(listener.Port());
    const RawSocket greetedOnly = RawSocket::Connect(listener.Port());
    greetedOnly.Write(MakePreamble(ChannelCompression::None));
    const RawSocket trickling = RawSocket::Connect(listener.Port());
    trickling.Write(MakePreamble(ChannelCompression::None));
    const RawSocket busy = RawSocket::Connect(listener.Port());
    busy.Write(MakePreamble(ChannelCompression::None));
    const Bytes ping = MakeFrame(Hex("09 00 00 00 02 01 00"), ChannelCompression::None);

    // A byte of a frame every tenth of a second is never a whole request, and a request every tenth is plenty.
    const Bytes frame = MakeFrame(Bytes(100, 0), ChannelCompression::None);
    for (std::size_t i = 0; i < 12; ++i) {
        trickling.Write(ByteSpan(frame).subspan(i, 1));
        busy.Write(ping);
        ASSERT_TRUE(busy.ReadMessage(ChannelCompression::None));
        std::this_thread::sleep_for(100ms);
    }
    for (const RawSocket* closed : {&silent, &greetedOnly, &trickling}) {
        EXPECT_TRUE(closed->Read(1).empty());
    }
    busy.Write(ping);
    EXPECT_TRUE(busy.ReadMessage(ChannelCompression::None));
    EXPECT_TRUE(log.Contains("Connection closed: it has been silent too long"));
    EXPECT_TRUE(log.Contains("Connection closed: it sends or reads too slowly"));

    std::vector<RawSocket> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(RawSocket::Connect(listener.Port()));
    }
    EXPECT_TRUE(crowd.back().Read(1).empty()) << "the fifth from one address";
    busy.Write(ping);
    EXPECT_TRUE(busy.ReadMessage(ChannelCompression::None));
}

} // namespace
} // namespace Qel::Lumo::Backend
