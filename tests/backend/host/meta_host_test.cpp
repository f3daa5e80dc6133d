/*
 * Exercises the host with the real gateway client, mostly over local TCP and once with each
 * channel compression. In the shared fixture one client goes through a proxy that records requests
 * and can cut a connection at a chosen reply, while the other connects directly, so the recorded
 * traffic belongs to the first alone. The turn-by-turn lookup instead calls the host directly
 * through a fake peer. The last test runs the host as a separate process, kills it repeatedly, and
 * checks after each restart what it had confirmed.
 */
#include "backend/host/game_meta.h"
#include "backend/host/gateway_listener.h"
#include "backend/host/meta_host.h"
#include "backend/support/gateway_proxy.h"
#include "backend/support/host_process.h"
#include "base/files.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using namespace Testing;
using Loss = GatewayProxy::Loss;

/// Keeps the chunks of a download, but no whole configuration.
struct ChunkCache : NullGatewayClientConfigCache {
    // Returns a finished task with whatever the test put in stored. When that is empty, the
    // download starts at chunk 0.
    Task<Maybe<StoredChunks>> FindChunks() override { return Task<Maybe<StoredChunks>>::FromResult(stored); }

    Task<> RemoveChunks() override {
        stored = {};
        co_return;
    }

    Maybe<StoredChunks> stored;
};

struct TcpClient {
    // The port decides the route: the proxy's port or that of the listener itself.
    explicit TcpClient(int port, ChannelCompression compression = ChannelCompression::Lz4)
        : client(std::make_shared<GatewayTransport>(
              GatewayTransportOptions{"127.0.0.1", port, compression, TimeSpan::FromMinutes(1)})) {}
    ~TcpClient() { client.Dispose(); }

    Engine::PlayerId LogIn(const char* device) { return Await(manager.Auth({InternalAuthFactor(device)})).Id; }

    // Declared before manager, which is given it for its whole life.
    ChunkCache cache;
    GatewayClient client;
    PlayerManager manager{client, cache};
};

/// A host over SQLite whose configuration takes five chunks, and a client that reaches it through a proxy.
struct Host : testing::TestWithParam<ChannelCompression> {
    // Adds 1 so that the remainder doesn't need a sixth chunk. For 1003 bytes the size is 1003 / 5
    // + 1 = 201: four chunks hold 804 and the fifth the last 199, while chunks of 200 would leave
    // 3 bytes over. A temporary server measures the configuration, because the host needs the size
    // to be built.
    static std::size_t FifthOfConfig(const GameMeta& game, const MetaRepositories& store) {
        return MetaServer(game.Rules, store).CompressedConfig(Version(1)).size() / 5 + 1;
    }

    // The chunk indexes in the order in which the proxy saw them asked for, repeats included.
    std::vector<int> RequestedChunks() const {
        std::vector<int> indexes;
        for (const Bytes& body : proxy.Requests(RpcCode::GetConfigChunk)) {
            indexes.push_back(FromMessagePack<GetConfigChunkRpc::Request>(body).ChunkIndex);
        }
        return indexes;
    }

    // The members below build on one another in this order: the store needs the folder and game,
    // the host the store, the listener the host, and the proxy the listener's port.
    LogGuard log;
    TemporaryFolder folder;
    GameMeta game{TestRules(), {TestConfig(200)}};
    MetaRepositories store = OpenMetaStore(folder.Path(), game);
    MetaHost host{game.Rules, store, FifthOfConfig(game, store)};
    // Port 0 lets the system pick a free one, which Port() then reports.
    GatewayListener listener{host, "127.0.0.1", 0};
    GatewayProxy proxy{listener.Port()};
    TcpClient ann{proxy.Port(), GetParam()};
    TcpClient other{listener.Port(), GetParam()};
};

// Gives each test a readable ending, Lz4 or Plain, in place of an index.
INSTANTIATE_TEST_SUITE_P(, Host, testing::Values(ChannelCompression::None, ChannelCompression::Lz4),
                         [](const auto& info) { return info.param == ChannelCompression::Lz4 ? "Lz4" : "Plain"; });

TEST_P(Host, TheNextVersionReplaysAndALaterOneReloads) {
    const auto id = ann.LogIn("ann");
    EXPECT_EQ(ann.manager.GetConfig().Value.Blueprints.Count(), 200);
    EXPECT_EQ(GoldOf(Await(ann.manager.ExecuteCommand(Earn(1)))), 1);
    // The login fetched the player once; her own command needed no further fetch.
    EXPECT_EQ(proxy.Requests(RpcCode::PlayerGet).size(), 1U);

    EXPECT_EQ(other.LogIn("ann"), id);
    // The same player earns 10 on another connection, which leaves Ann's copy one version behind.
    Await(other.manager.ExecuteCommand(Earn(10)));
    // 1 + 10 + 100 = 111. Ann's copy held only 1, so the command's result isn't simply the next
    // version for her, and the count below shows that she fetched the player again.
    EXPECT_EQ(GoldOf(Await(ann.manager.ExecuteCommand(Earn(100)))), 111);
    EXPECT_EQ(proxy.Requests(RpcCode::PlayerGet).size(), 2U);

    Await(other.manager.ExecuteCommand(Earn(1000), TransactionId("battle")));
    // The other client's transaction directly follows Ann's copy: 111 + 1000 = 1111.
    EXPECT_EQ(GoldOf(*Await(ann.manager.TryApply(TransactionId("battle")))), 1111);
    EXPECT_EQ(ThrownMessage<MetaEngineException>([&] { return Await(ann.manager.ExecuteCommand(Earn(1, true))); }),
              "Told to fail");
}

TEST_P(Host, ACommandWhoseReplyWasDroppedAppliesOnce) {
    // With no factor given, only the one that the host hands out leads back to the player.
    const auto id = Await(ann.manager.Auth({})).Id;
    // Made before the first attempt, since both attempts must carry the same id to be known as
    // one.
    const TransactionId transactionId = TransactionId::Generate();
    proxy.Lose(RpcCode::PlayerExecuteCommand, Loss::Connection);
    EXPECT_EQ(ThrownMessage([&] { return Await(ann.manager.ExecuteCommand(Earn(5), transactionId)); }),
              "Client was disconnected.");

    // Sends the same command again, over a new connection.
    const PlayerSnapshot player = Await(ann.manager.ExecuteCommand(Earn(5), transactionId));
    EXPECT_EQ(player.Id, id);
    // 5 and not 10: the repeat under the same id earned nothing more.
    EXPECT_EQ(GoldOf(player), 5);
    EXPECT_EQ(log.TakeErrors("Unexpected error on service connection"), 1);
}

TEST_P(Host, ACutDownloadResumesWhereItWasCut) {
    proxy.Lose(RpcCode::GetConfigChunk, Loss::Connection, 2);
    ann.LogIn("ann");
    // Chunk 2 appears twice because its first reply was lost. Chunks 0 and 1 were kept and aren't
    // asked for again.
    EXPECT_EQ(RequestedChunks(), (std::vector{0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(ann.manager.GetConfig().Value.Blueprints.Count(), 200);
    EXPECT_EQ(log.TakeErrors("Unexpected error on service connection"), 1);
}

TEST_P(Host, StoredChunksAreUsedOnlyIfTheyAreOfTheSameSplit) {
    Await(other.client.Connect());
    // Logs in through the client and not the manager, so no configuration is downloaded yet. The
    // true lets an unknown device become a new player.
    Await(other.client.Player.Auth({InternalAuthFactor("bob")}, true));
    const auto first = Await(other.client.Config.GetChunk(Version(1), 0));
    // Gives Ann the first chunk under its real split id, so she has only the other four to ask
    // for.
    ann.cache.stored = StoredChunks{Version(1), first.SplitId, first.ChunksCount, {first.Chunk}};
    ann.LogIn("ann");
    EXPECT_EQ(RequestedChunks(), (std::vector{1, 2, 3, 4}));

    // The version and count are right, but the split id isn't. Had these bytes been joined to real
    // chunks, the configuration could not be read.
    other.cache.stored = StoredChunks{Version(1), "another split", 5, {Hex("ba d0")}};
    other.LogIn("bob");
    EXPECT_EQ(other.manager.GetConfig().Value.Blueprints.Count(), 200);

    // A restarted host cuts the same configuration the same way, so a download goes on across the restart.
    MetaHost restarted{game.Rules, OpenMetaStore(folder.Path(), game), FifthOfConfig(game, store)};
    GatewayListener restartedListener{restarted, "127.0.0.1", 0};
    TcpClient late{restartedListener.Port(), GetParam()};
    Await(late.client.Connect());
    Await(late.client.Player.Auth({InternalAuthFactor("bob")}, true));
    EXPECT_EQ(Await(late.client.Config.GetChunk(Version(1), 3)).SplitId, first.SplitId);
}

TEST_P(Host, ASecondClientsJoinArrivesAsAPush) {
    const auto annId = ann.LogIn("ann");
    const auto bobId = other.LogIn("bob");
    // The handlers capture these by copy, and a copy completes the same task that the test waits
    // on.
    const TaskSource<LobbyMemberJoinedNotification> joined;
    const TaskSource<LobbyInviteRejectedNotification> rejected;
    ann.client.Lobby.OnMemberJoined.Add([=](const auto& push) { joined.TrySetResult(push); });
    ann.client.Lobby.OnLobbyInviteRejected.Add([=](const auto& push) { rejected.TrySetResult(push); });
    const LobbyId lobbyId = Await(ann.client.Lobby.Create({}, {}, 5)).Value.Id;

    // Sent before there is an invite, so it must not reach Ann as a push.
    Await(other.client.Lobby.RejectInvite(lobbyId, annId));
    Await(ann.client.Lobby.InvitePlayer(lobbyId, bobId));
    // Checked after Ann's own call has returned, which gives a wrongly sent push a chance to
    // arrive first.
    EXPECT_FALSE(rejected.GetTask().IsCompleted()) << "there was no invite to reject";
    Await(other.client.Lobby.RejectInvite(lobbyId, annId));
    EXPECT_EQ(Await(rejected.GetTask()).PlayerId, bobId);

    Await(other.client.Lobby.Join(lobbyId, Bundle(BundleSnapshot{{"level", 7}})));
    const auto push = Await(joined.GetTask());
    EXPECT_EQ(push.MemberId, bobId);
    // The join brings the lobby to version 2, although an invite and its rejection came before it.
    EXPECT_EQ(push.LobbyVersion, Version(2));
    EXPECT_EQ(push.MemberData.Get("level").AsInt(), 7);
}

TEST_P(Host, ProfilesAndBoundAccountsAreThoseOfRealPlayers) {
    const GoogleAuthFactor account("account");
    const auto annId = ann.LogIn("ann");
    // Names the known device together with the new account, which binds the account to Ann's
    // player.
    Await(ann.manager.Auth({InternalAuthFactor("ann"), account}));
    Await(ann.manager.ExecuteCommand(ChangePlayerNameCommand{{}, "Ann"}));
    const auto bobId = other.LogIn("bob");
    EXPECT_TRUE(Await(other.client.OtherPlayers.GetOnlinePlayerStatus(annId)));

    // Ann's client now plays as somebody else, so Ann herself goes offline while her profile can
    // still be read.
    ann.LogIn("someone else");
    const auto players = Await(other.client.OtherPlayers.GetPlayers({annId, Engine::PlayerId("nobody"), bobId, annId}));
    // Four ids were asked for: Ann counts once though named twice, and the unknown one is left
    // out, which leaves 2.
    EXPECT_EQ(players.size(), 2U);
    EXPECT_EQ(players.at(annId).Profile.PlayerName, "Ann");
    EXPECT_FALSE(players.at(annId).IsOnline);
    EXPECT_TRUE(players.at(bobId).IsOnline);
    // The account alone leads to Ann's player, even from a client that was logged in as Bob.
    EXPECT_EQ(Await(other.manager.Auth({account})).Id, annId);
}

/// A peer of the host that keeps what it is sent.
struct SentTo final : HostPeer {
    // Copies the bytes, since a span doesn't own what it points to.
    void Send(ByteSpan message) override { answers.emplace_back(message.begin(), message.end()); }
    void Push(ByteSpan) override {}

    std::vector<Bytes> answers;
};

TEST(HostTurns, ProfilesAreLookedUpAPlayerATurn) {
    LogGuard log;
    TemporaryFolder folder;
    GameMeta game{TestRules(), {TestConfig(5)}};
    MetaHost host{game.Rules, OpenMetaStore(folder.Path(), game)};
    for (const char* id : {"ann", "bob", "carol"}) {
        // Asking for the player creates it in the store; ending the session then leaves it
        // offline.
        host.Server().Session(Engine::PlayerId(id)).GetPlayer(OperationSource::GameClient);
        host.Server().EndSession(Engine::PlayerId(id));
    }
    SentTo peer;
    // Set by hand in place of a login, as this peer has no connection behind it.
    peer.PlayerId = Engine::PlayerId("ann");
    host.OnConnected(peer);
    const auto ask = [](std::vector<std::string> ids) {
        return MakeMessage(
            {7, SerializationFormat::MessagePack, RpcCode::PlayerGetPublicProfile},
            MsgPackSerializer::Instance().SerializeToByteArray(GetPlayerPublicProfileRpc::Request{std::move(ids)}));
    };

    // True means that work is left, which Continue then does a piece at a time.
    ASSERT_TRUE(host.OnMessage(peer, ask({"bob", "nobody", "ann", "bob", "carol"})));
    int turns = 1;
    // Four distinct names, bob, nobody, ann and carol, take four calls of Continue. With the
    // request's own turn that makes 5.
    for (bool isUnderWay = true; isUnderWay; ++turns) {
        // No partial answer may go out: the single reply comes with the last turn.
        EXPECT_TRUE(peer.answers.empty());
        isUnderWay = host.Continue(peer);
    }
    EXPECT_EQ(turns, 5) << "the request's turn, then one for each player named, once";
    ASSERT_EQ(peer.answers.size(), 1U);
    const auto found =
        FromMessagePack<GetPlayerPublicProfileRpc::Response>(ByteSpan(peer.answers[0]).subspan(MessageHeader::Length))
            .FoundPlayers;
    // The unknown name and the second bob are gone, and the rest keep the order of the request.
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0].Id, "bob");
    EXPECT_EQ(found[1].Id, "ann");
    EXPECT_TRUE(found[1].IsOnline);
    EXPECT_EQ(found[2].Id, "carol");
    EXPECT_EQ(MessageHeader::Read(peer.answers[0])->RequestId, 7);

    // One name too many is refused at once; a peer that goes leaves nothing under way.
    peer.answers.clear();
    // All 65 names are the same, and still refused, so the limit counts names before repeats are
    // dropped.
    EXPECT_FALSE(host.OnMessage(peer, ask(std::vector<std::string>(MetaHost::MaxProfilesAsked + 1, "bob"))));
    ASSERT_EQ(peer.answers.size(), 1U);
    EXPECT_EQ(MessageHeader::Read(peer.answers[0])->Code, RpcCode::Error);
    EXPECT_TRUE(host.OnMessage(peer, ask({"bob", "carol"})));
    host.OnDisconnected(peer);
    EXPECT_FALSE(host.Continue(peer));
    // Still only the error from before: the lookup that the disconnect cut off sends nothing.
    EXPECT_EQ(peer.answers.size(), 1U);
    EXPECT_TRUE(log.Contains("A request names at most 64 players"));
}

TEST_P(Host, BeforeLoginOnlyWhatIsNobodysIsAnswered) {
    GatewayClient& client = ann.client;
    Await(client.Connect());
    EXPECT_GT(Await(client.Player.GetSystemDateTime()), DateTime::UnixEpoch());
    // With false, an unknown device is refused and no player is made for it.
    EXPECT_THROW(Await(client.Player.Auth({InternalAuthFactor("unknown")}, false)), MetaEngineException);

    // Kept as functions so that each request is sent only when the loop below runs it.
    const std::vector<std::function<void()>> requests = {
        [&] { Await(client.Player.Get()); },
        [&] { Await(client.Player.ExecuteCommand(Earn(1))); },
        [&] { Await(client.Player.FindTransaction(TransactionId("init"))); },
        [&] { Await(client.Player.Bind({GoogleAuthFactor("account")})); },
        [&] { Await(client.OtherPlayers.GetPlayers({})); },
        [&] { Await(client.Lobby.Create({}, {}, 5)); },
        [&] { Await(client.Lobby.RejectInvite(LobbyId("L"), Engine::PlayerId("P"))); },
        [&] { Await(client.Config.GetChunk(Version(1), 0)); },
        [&] { Await(client.Config.Get(Version(1))); },
    };
    for (const auto& request : requests) {
        // Even ids that don't exist, such as lobby L, get this answer, so the login is checked
        // before the content.
        EXPECT_EQ(ThrownMessage(request), "Client not authorized.");
    }
}

TEST_P(Host, AMalformedFrameClosesItsConnectionOnly) {
    ann.LogIn("ann");
    const Bytes ping = Hex("09 00 00 00 02 01 00");
    // The third is framed correctly, and only the three-byte message inside it is bad.
    for (const Bytes& frame : {Hex("ff ff ff ff"), Hex("00 00 00 01"), MakeFrame(Hex("01 02 03"), GetParam())}) {
        const RawSocket rogue = RawSocket::Connect(listener.Port());
        rogue.Write(MakePreamble(GetParam()));
        rogue.Write(MakeFrame(ping, GetParam()));
        // The echoed ping shows that the connection worked, so its end below is due to the bad
        // frame.
        EXPECT_EQ(rogue.ReadMessage(GetParam()), ping);
        rogue.Write(frame);
        // An empty read means that the host closed the connection.
        EXPECT_TRUE(rogue.Read(1).empty());
    }
    // Speaks HTTP where the host expects the preamble, and is cut off in the same way.
    const RawSocket browser = RawSocket::Connect(listener.Port());
    browser.Write(Text::AsBytes("GET / HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(browser.Read(1).empty());
    // Ann's connection was open all the while and still takes commands.
    EXPECT_EQ(GoldOf(Await(ann.manager.ExecuteCommand(Earn(1)))), 1);
}

TEST(HostProgram, KilledAmidCommandsItLosesNoAnsweredTransaction) {
    constexpr int KillsCount = 50;
    constexpr int CommandsInFlight = 30;
    LogGuard log;
    const TemporaryFolder folder;
    // A fixed seed makes each run wait for the same commands.
    Random random(5);
    // Transactions confirmed before the latest kill, with the player version that each reply
    // named.
    std::map<std::string, Version> answered;
    int cutShort = 0; ///< Commands that the kill left unanswered: there must be some.

    // Each round checks the answers of the one before, so the 51st start is there to check the
    // 50th kill.
    for (int kills = 0; kills <= KillsCount; ++kills) {
        HostProcess host(folder.Path());
        TcpClient player(host.GatewayPort());
        PlayerApi& api = player.client.Player;
        Await(player.client.Connect());
        Await(api.Auth({InternalAuthFactor("device")}, true));
        const Version restored = Await(api.Get()).PlayerSnapshot.Version;
        // Takes the old answers out and empties the map in one step, so that this round can fill
        // it anew.
        for (const auto& [id, version] : std::exchange(answered, {})) {
            ASSERT_EQ(Await(api.GetTransaction(TransactionId(id))).PlayerVersion, version);
            // The stored player must not be older than any confirmed transaction, or a reply was
            // sent before its result was kept.
            ASSERT_GE(restored, version);
        }

        std::vector<std::pair<std::string, Task<CommandResult>>> commands;
        for (int index = 0; index < CommandsInFlight; ++index) {
            const std::string id = Format("Name {0} {1}", kills, index);
            // Not awaited, so all 30 are under way together. The id holds the round and the index,
            // which keeps it unique across restarts.
            commands.emplace_back(id, api.ExecuteCommand(ChangePlayerNameCommand{{}, id}, TransactionId(id)));
        }
        // Waits for a command from about the first half, so at least one is confirmed while later
        // ones may still be under way at the kill.
        Await(At(commands, random.Next(CommandsInFlight / 2)).second);
        host.Kill();
        for (const auto& [id, command] : commands) {
            // An empty message means that the reply arrived before the kill, so its transaction
            // must survive.
            if (ThrownMessage<MetaEngineException>([&] { return Await(command); }).empty()) {
                answered.emplace(id, command.Result().PlayerVersion);
            } else {
                ++cutShort;
            }
        }
    }
    // More than 50 over the 51 rounds, so the kills did fall amid commands and the test proved
    // something.
    EXPECT_GT(cutShort, KillsCount);
    // The number of these errors varies with the moment of the kill, so it isn't checked.
    log.TakeErrors("Unexpected error on service connection");
}

} // namespace
} // namespace Qel::Lumo::Backend
