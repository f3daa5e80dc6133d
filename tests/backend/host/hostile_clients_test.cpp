// What hostile peers tried against the host, each as it was found: over its real sockets, against its real SQLite,
// while an honest player goes on.
#include <atomic>
#include <cstring>
#include <thread>

#include "backend/host/game_meta.h"
#include "backend/host/gateway_listener.h"
#include "backend/host/meta_host.h"
#include "backend/support/host_under_attack.h"
#include "backend/support/hostile_peers.h"
#include "base/files.h"
#include "base/random.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/gateway_client/protocol/lobby_rpc.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/lobby/lobby_logic.h"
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

using HostileClients = HostUnderAttack;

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

TEST_F(HostileClients, HalfSentFramesCloseThoseThatHoldMostOfThem) {
    // As found: seventeen connections that have logged in and hold most of a frame of a megabyte, and then an honest
    // request of 57 KB, three times. Eight connections from an address meet the address's bound, four the host's.
    const Bytes halfFrame = [] {
        Bytes bytes(Sizes::MB - 64);
        const std::uint32_t announced = Sizes::MB;
        std::memcpy(bytes.data(), &announced, sizeof announced);
        return bytes;
    }();
    const auto name = [random = Base::Random(55)]() mutable {
        std::string letters(57 * Sizes::KB, ' ');
        std::ranges::generate(letters, [&] { return static_cast<char>('a' + random.Next(26)); });
        return letters;
    }();
    const Bytes honest = RequestFrame<ExecuteCommandRpc>(
        {{},
         SerializationFormat::MessagePack,
         "ChangePlayerNameCommand",
         MsgPackSerializer::Instance().SerializeToByteArray(ChangePlayerNameCommand{{}, name})});
    const RawSocket bob = LoggedInSocket(host.GatewayPort(), "bob");
    bob.Write(RequestFrame<GetPlayerRpc>({}));
    ASSERT_EQ(ReadAnswer(bob).Refusal, "");
    const std::pair<int, const char*> attacks[] = {
        {8, "Connection closed: it holds most of what its address holds of requests that are not whole"},
        {4, "Connection closed: it holds most of what the host holds of requests that are not whole"},
    };
    for (const auto& [perAddress, closed] : attacks) {
        std::vector<RawSocket> rogues;
        for (int i = 0; i < 17; ++i) {
            const std::string from = Format("127.0.0.{0}", 2 + i / perAddress);
            rogues.push_back(LoggedInSocket(host.GatewayPort(), Format("rogue{0}", i), from.c_str()));
            rogues.back().Write(halfFrame);
        }
        EXPECT_TRUE(RepeatUntil([] { std::this_thread::yield(); }, [&] { return host.HasSaid(closed); }));
        for (int i = 0; i < 3; ++i) {
            bob.Write(honest);
            ASSERT_EQ(ReadAnswer(bob).Refusal, "A name has at most 20 characters");
        }
        ann.Plays();
    }
    EXPECT_TRUE(MemoryComesBack());
}

TEST_F(HostileClients, ProfilesOfManyPlayersAreAskedAFewAtATime) {
    // As found: a request that names 5,000 players, 190 KB of it, and a login that names 40,000 factors.
    const RawSocket mallory = LoggedInSocket(host.GatewayPort(), "mallory");
    GetPlayerPublicProfileRpc::Request everyone;
    for (int i = 0; i < 5000; ++i) {
        everyone.PlayerId.push_back(Format("player-{0:00000}-of-the-host", i));
    }
    mallory.Write(RequestFrame<GetPlayerPublicProfileRpc>(everyone));
    EXPECT_EQ(ReadAnswer(mallory).Refusal, "A request names at most 64 players");
    const std::vector factors(40000, ToDto(AuthFactors{InternalAuthFactor("many")}).front());
    const RawSocket stranger = RawSocket::Connect(host.GatewayPort());
    stranger.Write(MakePreamble(ChannelCompression::None));
    stranger.Write(RequestFrame<AuthorizeRpc>({factors, true}));
    EXPECT_EQ(ReadAnswer(stranger).Refusal, "A login names at most 8 factors");
    mallory.Write(RequestFrame<BindRpc>({factors}));
    EXPECT_EQ(ReadAnswer(mallory).Refusal, "A login names at most 8 factors");

    // Four accounts ask for as many stored players as they may, five times each, all at once.
    constexpr int Accounts = 4;
    constexpr int Asks = 5;
    GetPlayerPublicProfileRpc::Request stored;
    for (std::size_t i = 0; i < MetaHost::MaxProfilesAsked; ++i) {
        const RawSocket player = LoggedInSocket(host.GatewayPort(), Format("stored{0}", i));
        player.Write(RequestFrame<GetPlayerRpc>({}));
        const Maybe<Bytes> answer = player.ReadMessage(ChannelCompression::None);
        stored.PlayerId.push_back(
            FromMessagePack<GetPlayerRpc::Response>(ByteSpan(*answer).subspan(MessageHeader::Length)).PlayerId);
    }
    Bytes asks;
    for (int i = 0; i < Asks; ++i) {
        std::ranges::copy(RequestFrame<GetPlayerPublicProfileRpc>(stored), std::back_inserter(asks));
    }
    std::vector<RawSocket> askers;
    for (int i = 0; i < Accounts; ++i) {
        askers.push_back(LoggedInSocket(host.GatewayPort(), Format("asker{0}", i)));
    }
    std::atomic<int> answered = 0;
    std::vector<std::jthread> readers;
    for (const RawSocket& asker : askers) {
        asker.Write(asks);
        readers.emplace_back([&] {
            for (int i = 0; i < Asks; ++i) {
                const Maybe<Bytes> answer = asker.ReadMessage(ChannelCompression::None);
                ASSERT_TRUE(answer);
                EXPECT_EQ(FromMessagePack<GetPlayerPublicProfileRpc::Response>(
                              ByteSpan(*answer).subspan(MessageHeader::Length))
                              .FoundPlayers.size(),
                          MetaHost::MaxProfilesAsked);
                ++answered;
            }
        });
    }
    ann.Plays();
    const int answeredBeforeAnn = answered;
    readers.clear();
    EXPECT_EQ(answered, Accounts * Asks);
    EXPECT_LT(answeredBeforeAnn, Accounts) << "ann waits for a player's lookup, not for whole requests";
    EXPECT_TRUE(MemoryComesBack());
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
    EXPECT_EQ(made, LobbyLogic::MaxOpenLobbiesPerOwner);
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

TEST_F(HostileClients, AnInviteFloodCutsNobodyOff) {
    std::atomic<int> invites = 0; // counted on the transport's thread
    ann.client.Lobby.OnLobbyInviteReceived.Add([&](const auto&) { ++invites; });
    TcpPlayer bob(host.GatewayPort(), "bob");
    std::atomic<int> rejections = 0;
    bob.client.Lobby.OnLobbyInviteRejected.Add([&](const auto&) { ++rejections; });

    // As found: a lobby with 15 KB of data, and 2,000 invites of the victim in one go.
    const RawSocket mallory = LoggedInSocket(host.GatewayPort(), "mallory");
    const BundleSnapshot data{{"filler", std::string(15 * Sizes::KB, 'x')}};
    mallory.Write(RequestFrame<LobbyCreateRpc>({"flood", ModelToDtoConverter::CreateBundleSnapshotDto(data), {}, 5}));
    ASSERT_EQ(ReadAnswer(mallory).Refusal, "");
    Bytes flood;
    for (int i = 0; i < 2000; ++i) {
        std::ranges::copy(RequestFrame<LobbyInvitePlayerRpc>({"flood", ann.id.Value()}), std::back_inserter(flood));
    }
    mallory.Write(flood);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(ReadAnswer(mallory).Refusal, "");
    }
    ann.Plays();
    EXPECT_EQ(invites, 1) << "an invite that waits is not pushed again";

    // A rejection names an invite that is not there: nobody is told.
    Await(ann.client.Lobby.RejectInvite(LobbyId("flood"), bob.id));
    Await(ann.client.Lobby.RejectInvite(LobbyId("nowhere"), bob.id));
    bob.Plays();
    EXPECT_EQ(rejections, 0);

    // One player has only a few invites out, whomever they name.
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        mallory.Write(RequestFrame<LobbyInvitePlayerRpc>({"flood", Format("victim{0}", i)}));
        const Answer answer = ReadAnswer(mallory);
        refused += !answer.Refusal.empty();
        EXPECT_TRUE(answer.Refusal.empty() ||
                    answer.Refusal == "A player can have at most 16 invites waiting for an answer");
    }
    EXPECT_EQ(refused, 100 - static_cast<int>(LobbyLogic::MaxInvitesPerSender) + 1) << "ann's invite waits too";
    ann.Plays();
    EXPECT_TRUE(MemoryComesBack());
}

TEST_F(HostileClients, LobbiesCloseWithTheirPlayersAndTheirIdsAreChecked) {
    // As found: 1,100 new accounts with four lobbies each, and then gone.
    constexpr int Owners = 1100;
    std::size_t made = 0;
    for (int i = 0; i < Owners; ++i) {
        const RawSocket owner = LoggedInSocket(host.GatewayPort(), Format("owner{0}", i));
        for (int j = 0; j < 4; ++j) {
            owner.Write(RequestFrame<LobbyCreateRpc>({Format("owner{0}-{1}", i, j), {}, {}, 5}));
            made += ReadAnswer(owner).Refusal.empty();
        }
        if (i % 100 == 0) {
            ann.Plays();
        }
    }
    EXPECT_EQ(made, Owners * LobbyLogic::MaxOpenLobbiesPerOwner);
    const LobbyId annsLobby = Await(ann.client.Lobby.Create({}, {}, 5)).Value.Id;
    EXPECT_EQ(ThrownMessage([&] { Await(ann.client.Lobby.Join(LobbyId("owner7-0"), {})); }), "Lobby closed.");

    // As found: 240 lobbies with ids of a megabyte, of controls, NUL and the marks that turn the text.
    const RawSocket mallory = LoggedInSocket(host.GatewayPort(), "mallory");
    std::string huge(1000 * Sizes::KB, 'x');
    huge.replace(0, 6, std::string("\x1b[31m\0", 6));
    for (int i = 0; i < 240; ++i) {
        huge[7] = static_cast<char>('a' + i % 26);
        mallory.Write(RequestFrame<LobbyCreateRpc>({huge, {}, {}, 5}));
        ASSERT_EQ(ReadAnswer(mallory).Refusal, "A lobby id has at most 64 bytes");
    }
    const std::pair<std::string, std::string> ids[] = {
        {std::string("a\0b", 3), "A lobby id can't hold control characters"},
        {"\u202Eevil", "A lobby id can't hold control characters"},
        {"a\nb", "A lobby id can't hold control characters"},
        {"\xc3", "A lobby id can't hold control characters"},
        {" ", "A lobby id can't be blank"},
        // As found, and as names are checked.
        {"\u3000\u3000\u3000", "A lobby id can't be blank"},
        {"\U0010FFFF", "A lobby id can't hold characters that are not drawn"},
        {"\u3000lobby", ""},
    };
    for (const auto& [id, refusal] : ids) {
        mallory.Write(RequestFrame<LobbyCreateRpc>({id, {}, {}, 5}));
        EXPECT_EQ(ReadAnswer(mallory).Refusal, refusal) << id;
    }
    // As found: members limits that no squad has.
    for (const std::int32_t limit : {0, -1, std::numeric_limits<std::int32_t>::max()}) {
        mallory.Write(RequestFrame<LobbyCreateRpc>({{}, {}, {}, limit}));
        EXPECT_EQ(ReadAnswer(mallory).Refusal, "A lobby holds 1 to 5 members") << limit;
    }
    EXPECT_TRUE(Await(ann.client.Lobby.GetLobby(annsLobby, {})));
    EXPECT_TRUE(MemoryComesBack());
}

TEST_F(HostileClients, UnreadAnswersAreBoundedOverAllConnections) {
    // As found: 64 connections, one an account, that ask for the whole configuration again and again and never read;
    // from as few addresses as the host lets them.
    const GatewayLimits limits;
    const std::int32_t version = ann.manager.GetConfig().Version.Value;
    Bytes asks;
    for (int i = 0; i < 200; ++i) {
        std::ranges::copy(RequestFrame<GetConfigRpc>({version}), std::back_inserter(asks));
    }
    std::vector<RawSocket> rogues;
    for (int i = 0; i < 64; ++i) {
        const std::string from = Format("127.0.0.{0}", 2 + i / limits.MaxConnectionsPerAddress);
        rogues.push_back(LoggedInSocket(host.GatewayPort(), Format("reader{0}", i), from.c_str()));
        rogues.back().Write(asks);
        ann.Plays();
    }
    ann.Plays();
    EXPECT_TRUE(RepeatUntil(
        [] { std::this_thread::yield(); },
        [&] { return host.HasSaid("Connection closed: it holds most of the answers that the host holds unread"); }));
    EXPECT_TRUE(!MemoryIsMeasurable() || host.ResidentMemory() < baseline + limits.MaxUnsent + 32 * Sizes::MB);
    rogues.clear();
    EXPECT_TRUE(MemoryComesBack());

    // The same from one account over a few connections.
    for (int i = 0; i < 8; ++i) {
        rogues.push_back(LoggedInSocket(host.GatewayPort(), "hog", "127.0.0.100"));
    }
    for (const RawSocket& rogue : rogues) {
        rogue.Write(asks);
    }
    ann.Plays();
    EXPECT_TRUE(RepeatUntil([] { std::this_thread::yield(); },
                            [&] { return host.HasSaid("Connection closed: its account does not read its answers"); }));
    rogues.clear();
    EXPECT_TRUE(MemoryComesBack());
    ann.Plays();
}

TEST_F(HostileClients, IdleConnectionsLeaveRoomForThoseWhoLogIn) {
    // As found: 2,048 connections from 64 addresses, each with a ping, and none logs in; the host takes eight of each.
    // The host's own limits.
    std::vector<RawSocket> crowd;
    const Bytes greeting = [] {
        const Preamble preamble = MakePreamble(ChannelCompression::None);
        Bytes bytes(preamble.begin(), preamble.end());
        std::ranges::copy(MakeFrame(Hex("09 00 00 00 02 01 00"), ChannelCompression::None), std::back_inserter(bytes));
        return bytes;
    }();
    for (int address = 2; address < 66; ++address) {
        const std::string from = Format("127.0.0.{0}", address);
        for (int i = 0; i < 32; ++i) {
            crowd.push_back(RawSocket::Connect(host.GatewayPort(), from.c_str()));
            crowd.back().Write(greeting);
        }
        ann.Plays();
    }
    TcpPlayer bob(host.GatewayPort(), "bob");
    bob.Plays();
    ann.Plays();
    EXPECT_TRUE(host.HasSaid("Connection closed: it made room for another, and had not logged in"));
    crowd.clear();
    EXPECT_TRUE(MemoryComesBack());
    ann.Plays();
}

TEST_F(HostileClients, FreeAccountsFromAFewAddressesLeaveRoomForOthers) {
    // As found: 2,048 connections from 64 addresses, each logged in as an account of its own, that then only ping. They
    // pinged every 25 seconds, which is the same to the host as pinging now and again within its minute of silence.
    const GatewayLimits limits;
    const Bytes ping = Hex("09 00 00 00 02 01 00");
    std::vector<RawSocket> crowd;
    for (int address = 2; address < 66; ++address) {
        const std::string from = Format("127.0.0.{0}", address);
        for (int i = 0; i < 32; ++i) {
            RawSocket socket = RawSocket::Connect(host.GatewayPort(), from.c_str());
            socket.Write(MakePreamble(ChannelCompression::None));
            const AuthFactors factors{InternalAuthFactor(Format("idle{0}-{1}", address, i))};
            socket.Write(RequestFrame<AuthorizeRpc>({ToDto(factors), true}));
            if (socket.ReadMessage(ChannelCompression::None)) {
                crowd.push_back(std::move(socket));
            }
        }
        ann.Plays();
    }
    EXPECT_EQ(crowd.size(), 64 * limits.MaxConnectionsPerAddress);
    const auto pingAll = [&] {
        for (const RawSocket& socket : crowd) {
            socket.Write(MakeFrame(ping, ChannelCompression::None));
        }
        for (const RawSocket& socket : crowd) {
            ASSERT_EQ(socket.ReadMessage(ChannelCompression::None), ping);
        }
    };
    pingAll();

    // Honest players from elsewhere log in and play, and nobody who has logged in is closed for them.
    std::vector<std::unique_ptr<TcpPlayer>> honest;
    for (int i = 0; i < 4; ++i) {
        honest.push_back(std::make_unique<TcpPlayer>(host.GatewayPort(), Format("honest{0}", i).c_str()));
        honest.back()->Plays();
    }
    pingAll();
    ann.Plays();
    for (const auto& player : honest) {
        player->Plays();
    }
    crowd.clear();
    EXPECT_TRUE(MemoryComesBack());
    ann.Plays();
}

TEST_F(HostileClients, ManyConnectionsOfOneAccountTakeTheirTurns) {
    // As found: 16 connections of one account that ask for the whole configuration, and read what they get.
    constexpr int Connections = 16;
    constexpr int Asks = 40;
    const std::int32_t version = ann.manager.GetConfig().Version.Value;
    Bytes asks;
    for (int i = 0; i < Asks; ++i) {
        std::ranges::copy(RequestFrame<GetConfigRpc>({version}), std::back_inserter(asks));
    }
    std::vector<RawSocket> storm;
    for (int i = 0; i < Connections; ++i) {
        storm.push_back(LoggedInSocket(host.GatewayPort(), "mallory", i % 2 == 0 ? "127.0.0.2" : "127.0.0.3"));
    }
    std::atomic<int> answered = 0;
    std::vector<std::jthread> readers;
    for (const RawSocket& socket : storm) {
        readers.emplace_back([&] {
            for (int i = 0; i < Asks; ++i) {
                EXPECT_EQ(ReadAnswer(socket).Code, RpcCode::ConfigGet);
                ++answered;
            }
        });
    }
    for (const RawSocket& socket : storm) {
        socket.Write(asks);
    }
    while (answered == 0) {
        std::this_thread::yield();
    }
    ann.Plays();
    const int answeredBeforeAnn = answered;
    readers.clear();
    EXPECT_EQ(answered, Connections * Asks);
    EXPECT_LT(answeredBeforeAnn, Connections * Asks / 2) << "ann waits for a turn, not for the storm";
    storm.clear();
    EXPECT_TRUE(MemoryComesBack());
}

TEST_F(HostileClients, TheLogCanBeNeitherForgedNorFlooded) {
    const RawSocket mallory = LoggedInSocket(host.GatewayPort(), "mallory");
    mallory.Write(RequestFrame<LobbyCreateRpc>({"room\n[MetaHost] forged\x1b[31m\a", {}, {}, 5}));
    EXPECT_EQ(ReadAnswer(mallory).Refusal, "A lobby id can't hold control characters");
    const std::string type = "Evil\n\x1b[31m" + std::string(100 * Sizes::KB, 'W');
    for (int i = 0; i < 1000; ++i) {
        mallory.Write(RequestFrame<ExecuteCommandRpc>({{}, SerializationFormat::MessagePack, type, {}}));
        EXPECT_EQ(ReadAnswer(mallory).Code, RpcCode::Error);
    }
    ann.Plays();
    const std::string output = host.Output();
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_EQ(output.find('\a'), std::string::npos);
    std::size_t refusals = 0;
    for (const std::string& line : Text::Split(output, '\n')) {
        EXPECT_LT(line.size(), 400u) << line.substr(0, 100);
        refusals += line.find("Unknown command type") != std::string::npos;
    }
    EXPECT_EQ(refusals, 1u) << "a repeated refusal is written once a while";
    EXPECT_TRUE(host.HasSaid(R"(Unknown command type \"Evil\\n\\u{1b}[31mWWW)"));
    EXPECT_TRUE(MemoryComesBack());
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
                                           .LoginTimeout = TimeSpan::FromMilliseconds(300),
                                           .MaxConnectionsPerAddress = 4}};
};

TEST_F(Deadlines, SilentAndSlowPeersAreClosedAndBusyOnesStay) {
    const RawSocket silent = RawSocket::Connect(listener.Port());
    const RawSocket loggedInOnly = LoggedInSocket(listener.Port(), "ann");
    const RawSocket trickling = LoggedInSocket(listener.Port(), "carol");
    const RawSocket busy = LoggedInSocket(listener.Port(), "bob");
    const Bytes ping = MakeFrame(Hex("09 00 00 00 02 01 00"), ChannelCompression::None);

    // A byte of a frame every tenth of a second is never a whole request, and a request every tenth is plenty.
    const Bytes frame = MakeFrame(Bytes(100, 0), ChannelCompression::None);
    for (std::size_t i = 0; i < 12; ++i) {
        trickling.Write(ByteSpan(frame).subspan(i, 1));
        busy.Write(ping);
        ASSERT_TRUE(busy.ReadMessage(ChannelCompression::None));
        std::this_thread::sleep_for(100ms);
    }
    for (const RawSocket* closed : {&silent, &loggedInOnly, &trickling}) {
        EXPECT_TRUE(closed->Read(1).empty());
    }
    busy.Write(ping);
    EXPECT_TRUE(busy.ReadMessage(ChannelCompression::None));
    EXPECT_TRUE(log.Contains("Connection closed: it has been silent too long"));
    EXPECT_TRUE(log.Contains("Connection closed: it sends or reads too slowly"));

    // Pings are no work: a connection that only pings is closed when its time to log in is over.
    const RawSocket pinging = RawSocket::Connect(listener.Port());
    pinging.Write(MakePreamble(ChannelCompression::None));
    do {
        pinging.Write(ping);
    } while (pinging.ReadMessage(ChannelCompression::None));
    EXPECT_TRUE(log.Contains("Connection closed: it did not log in in time"));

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
