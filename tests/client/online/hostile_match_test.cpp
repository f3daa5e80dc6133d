#include <future>
#include <list>

#include "backend/support/hostile_peers.h"
#include "client/online/online_match.h"
#include "ecs_world/contexts.h"
#include "meta_engine/gateway_client/ping/udp_ping_client.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"
#include "platform/support/peer_flood.h"
#include "platform/support/test_socket.h"
#include "shared/netcode/join_messages.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using testing::HasSubstr;

/// Two players of the game on a host, who both play a whole battle.
struct HostileMatch : OnlineMatch {
    HostileMatch() {
        SetDuration("45s");
        SetPlayersHealth(100);
        StartHost();
    }

    /// Once the clients have ended.
    static void ExpectPlayedThrough(std::initializer_list<DrivenClient*> clients) {
        for (DrivenClient* client : clients) {
            client->Refresh();
            EXPECT_EQ(client->ExitCode(), 0) << "it has logged errors, or never joined";
            EXPECT_TRUE(client->Report().At("finished").AsBool());
            EXPECT_GT(client->Report().At("experience_gained").AsInteger(), 0);
        }
    }

    std::size_t HostSaid(std::string_view text) const {
        const std::string said = host->Output();
        std::size_t count = 0;
        for (std::size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    /// Until the host holds no more than a tenth above what it held at `baseline`; the figures go to the test's report.
    /// The sanitizers' allocator keeps what is freed, so the host's memory is looked at only without them.
    void ExpectMemoryBack(std::size_t baseline) {
        EXPECT_TRUE(!Testing::MemoryIsMeasurable() || WaitUntil([&] {
            return host->ResidentMemory() <= baseline + baseline / 10;
        })) << host->ResidentMemory()
            << " bytes, from " << baseline;
        RecordProperty("host_memory_at_start", std::to_string(baseline));
        RecordProperty("host_memory_after", std::to_string(host->ResidentMemory()));
    }

    /// Once the hostile clients `leave`, they hold nothing for long: their rooms stop and what the host took for them
    /// goes back, while the players play their battle through.
    void ExpectNothingKeptAfter(const std::function<void()>& leave, std::size_t roomsStopped, std::size_t baseline,
                                std::initializer_list<DrivenClient*> players) {
        leave();
        const auto stopped = [&] { return HostSaid("Room stopped: nobody is in it"); };
        EXPECT_TRUE(WaitUntil([&] { return stopped() == roomsStopped; })) << stopped();
        ExpectMemoryBack(baseline);
        ASSERT_TRUE(WaitUntil([&] {
            return std::ranges::all_of(players, [](DrivenClient* player) { return player->ExitCode().HasValue(); });
        }));
        ExpectPlayedThrough(players);
    }
};

// A player who loses would rather the battle did not count: the battle's report is stored under ids that the player
// learns when joining, and which a client could try to take first.
TEST_F(HostileMatch, ABattleCountsForEveryPlayerWhateverTheyRanUnderItsIds) {
    std::string gameId;
    tap.emplace(host->BattlePort()).watch = [&gameId](const INetworkMessage& message) {
        if (const auto* joined = message.As<JoinResponse>(); joined != nullptr && joined->Success) {
            gameId = joined->Success->GameId;
        }
    };
    DrivenClient& ann = StartClient(host->BattlePort(), "ann");
    DrivenClient& bob = StartClient(tap->Port(), "bob");
    Testing::TcpPlayer bobElsewhere(host->GatewayPort(), "bob");
    ASSERT_TRUE(WaitUntil([&] { return !gameId.empty(); }));
    const std::size_t baseline = host->ResidentMemory();
    // The join counter's id is longer than a client's may be, and is refused; the others are taken.
    std::vector<std::string> refusals;
    for (const std::string& id : {gameId, gameId + "_early", Format("{0}_{1}", gameId, bobElsewhere.id)}) {
        refusals.push_back(Testing::ThrownMessage([&] {
            Testing::Await(bobElsewhere.manager.ExecuteCommand(Model::RateUsIncCommand{}, Engine::TransactionId(id)));
        }));
    }
    EXPECT_THAT(refusals, testing::ElementsAre("", "", "A transaction id is 1 to 64 printed ASCII characters"));

    ASSERT_TRUE(WaitUntil([&] { return ann.ExitCode() && bob.ExitCode(); }));
    ExpectPlayedThrough({&ann, &bob});
    EXPECT_EQ(bobElsewhere.Player().BattlesCount(), 1);
    EXPECT_EQ(Testing::TcpPlayer(host->GatewayPort(), "ann").Player().BattlesCount(), 1);
    ExpectMemoryBack(baseline);
}

/// A connection to the battle host, of the test's own making, that asks for a room of its own as a logged-in player
/// and holds it for as long as it is polled.
class RoomSeeker {
public:
    /// What a join needs of a player's login, which may have ended since: the token outlives it.
    struct Login {
        explicit Login(Testing::TcpPlayer&& player)
            : id(player.id.Value()), token(player.client.Player.AuthToken()->Value),
              configVersion(player.manager.GetConfig().Version.Value) {}

        std::string id;
        std::string token;
        std::int32_t configVersion;
    };

    /// `from` is a loopback address: the host takes only a few peers from one.
    RoomSeeker(int battlePort, const Login& player, std::string room, const std::string& from) {
        _socket.Connect(battlePort, ClientConnectionKey::Value, from);
        EXPECT_TRUE(Testing::RepeatUntil([&] { _socket.Poll(); }, [&] { return !_socket.received.empty(); }));
        _map = NetworkMessageFactory::ReadGreeting(std::exchange(_socket.received, {}).at(0));
        JoinRequest request{.GameId = std::move(room),
                            .GameMode = "tdm",
                            .GameMap = "Suburb_TDM",
                            .GameConfigVersion = player.configVersion,
                            .PlayerId = player.id,
                            .WaitPlayersTime = 600,
                            .OpenToJoinTime = 600,
                            .CheckSum = Contexts().GetContextsCheckSum(),
                            .AuthToken = player.token};
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        _socket.Send(NetworkMessageFactory::Frame(_map, *MakeMessage(std::move(request))));
    }

    void Poll() {
        _socket.Poll();
        if (!_answer && !_socket.received.empty()) {
            _answer = *NetworkMessageFactory::CreateMessage(_map, _socket.received.front())->As<JoinResponse>();
        }
        _socket.received.clear();
    }
    /// None until the host has answered.
    const Maybe<JoinResponse>& Answer() const { return _answer; }

private:
    Testing::TestSocket _socket;
    NetworkMessageMap _map;
    Maybe<JoinResponse> _answer;
};

/// Until the condition holds, while the seekers keep their rooms and the clients' figures are read again.
[[nodiscard]] bool HoldUntil(std::list<RoomSeeker>& seekers, const std::vector<DrivenClient*>& watched,
                             const std::function<bool()>& condition) {
    return Testing::RepeatUntil(
        [&] {
            std::ranges::for_each(seekers, &RoomSeeker::Poll);
            std::ranges::for_each(watched, &DrivenClient::Refresh);
        },
        condition);
}

/// As many new players, logged in and gone again.
std::vector<RoomSeeker::Login> NewAccounts(int gatewayPort, int count) {
    std::vector<RoomSeeker::Login> accounts;
    for (int i = 0; i < count; ++i) {
        accounts.emplace_back(Testing::TcpPlayer(gatewayPort, Format("free{0}", i).c_str()));
    }
    return accounts;
}

// As found: 30 new accounts ask for rooms of their own over 45 connections, each with the longest wait, and some with
// names that would write lines of their own into the host's log; meanwhile two players fight, and another wants a room.
TEST_F(HostileMatch, FreeAccountsHoldARoomEachOnlyWhileTheyAreInIt) {
    DrivenClient& ann = StartClient(host->BattlePort(), "ann");
    DrivenClient& bob = StartClient(host->BattlePort(), "bob");
    ASSERT_TRUE(Meet(ann, bob));
    const std::size_t baseline = host->ResidentMemory();

    const std::vector<RoomSeeker::Login> accounts = NewAccounts(host->GatewayPort(), 30);
    std::list<RoomSeeker> seekers;
    const auto holdUntil = [&](const std::function<bool()>& condition) {
        return HoldUntil(seekers, {&ann}, condition);
    };
    const auto seek = [&](const RoomSeeker::Login& player, const std::string& room) -> const JoinResponse& {
        RoomSeeker& seeker =
            seekers.emplace_back(host->BattlePort(), player, room, Format("127.0.0.{0}", 2 + seekers.size() % 250));
        EXPECT_TRUE(holdUntil([&] { return seeker.Answer().HasValue(); })) << room;
        return *seeker.Answer();
    };
    int refused = 0;
    for (int i = 0; i < 45; ++i) {
        refused += seek(accounts[i % accounts.size()], Format("room{0}", i)).Error.HasValue();
    }
    EXPECT_EQ(refused, 15);
    for (const std::string& forged : {std::string("a\nWarning: [BattleHost] Room stopped"),
                                      std::string("\x1b[31mred\a"), std::string("\u202Eevil")}) {
        EXPECT_TRUE(seek(accounts.front(), forged).Error) << forged;
    }

    // The players fight on, and one more still gets a room of its own.
    EXPECT_TRUE(seek(RoomSeeker::Login(Testing::TcpPlayer(host->GatewayPort(), "carol")), "carol's").Success);
    const double walked = ann.Sees(bob.Actor(), "distance");
    EXPECT_TRUE(holdUntil([&] { return ann.Sees(bob.Actor(), "distance") > walked + 15; }));
    const std::string output = host->Output();
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_EQ(output.find('\a'), std::string::npos);
    EXPECT_THAT(output, HasSubstr("a room's name has 1 to 64 bytes of printed characters"));

    ExpectNothingKeptAfter([&] { seekers.clear(); }, 31, baseline, {&ann, &bob});
}

// As found: 40 new accounts of one address ask for rooms of their own, each with the longest wait, until the host is
// full; meanwhile two players fight, and another wants a room. The address has only a few peers at once, so each
// account that is refused makes way for the next.
TEST_F(HostileMatch, FreeAccountsOfOneAddressLeaveTheRoomsToOthers) {
    DrivenClient& ann = StartClient(host->BattlePort(), "ann");
    DrivenClient& bob = StartClient(host->BattlePort(), "bob");
    ASSERT_TRUE(Meet(ann, bob));
    const std::size_t baseline = host->ResidentMemory();

    const std::vector<RoomSeeker::Login> accounts = NewAccounts(host->GatewayPort(), 40);
    std::list<RoomSeeker> seekers;
    std::vector<DrivenClient*> watched{&ann};
    const auto holdUntil = [&](const std::function<bool()>& condition) {
        return HoldUntil(seekers, watched, condition);
    };
    int refused = 0;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        RoomSeeker& seeker = seekers.emplace_back(host->BattlePort(), accounts[i], Format("room{0}", i), "127.0.2.1");
        ASSERT_TRUE(holdUntil([&] { return seeker.Answer().HasValue(); })) << i;
        if (seeker.Answer()->Error) {
            ++refused;
            seekers.pop_back();
        }
    }
    EXPECT_EQ(refused, 36);

    // The players fight on, and one more still gets a room of its own.
    DrivenClient& carol = StartClient(host->BattlePort(), "carol", "carol's");
    watched.push_back(&carol);
    EXPECT_TRUE(holdUntil([&] { return carol.Actor() != 0 || carol.ExitCode(); }));
    EXPECT_NE(carol.Actor(), 0);
    const double walked = ann.Sees(bob.Actor(), "distance");
    EXPECT_TRUE(holdUntil([&] { return ann.Sees(bob.Actor(), "distance") > walked + 15; }));
    EXPECT_GT(HostSaid("the address has started 4 rooms that run already"), 0U);
    EXPECT_EQ(HostSaid("the host is full"), 0U);

    ExpectNothingKeptAfter(
        [&] {
            seekers.clear();
            carol.Kill();
        },
        5, baseline, {&ann, &bob});
}

// As found: 1,100 peers from each of two addresses, with the key that every client knows and no account, try again and
// again to take every place of the battle host; meanwhile one player waits in a room, another comes to join it, and
// both play the battle through.
TEST_F(HostileMatch, APeerFloodLeavesThePlacesToThePlayers) {
    constexpr int EachAddress = 1100;
    DrivenClient& ann = StartClient(host->BattlePort(), "ann");
    ASSERT_TRUE(WaitUntil([&] { return ann.Actor() != 0; }));
    const std::size_t baseline = host->ResidentMemory();

    std::optional<Testing::PeerFlood> flood(std::in_place, host->BattlePort(), ClientConnectionKey::Value,
                                            std::vector<std::string>{"127.0.1.1", "127.0.1.2"}, EachAddress);
    const auto floodStart = std::chrono::steady_clock::now();
    const auto flooding = [&](const std::function<bool()>& condition) {
        return Testing::RepeatUntil([&] { flood->Poll(); }, condition);
    };
    // Until every first attempt has been let in or has failed, and those let in have been dropped again.
    ASSERT_TRUE(flooding([&] { return flood->Failed() >= 2 * (EachAddress - 8) && flood->Dropped() >= 16; }));
    auto pings = std::async([port = host->BattlePort()] {
        return Engine::UdpPingClient::Ping("127.0.0.1", port, {.Timeout = TimeSpan::FromSeconds(30)});
    });
    DrivenClient& bob = StartClient(host->BattlePort(), "bob");
    ASSERT_TRUE(flooding([&] { return ann.ExitCode() && bob.ExitCode(); }));
    ExpectPlayedThrough({&ann, &bob});
    EXPECT_EQ(pings.get().LostPings, 0);
    EXPECT_GT(flood->Failed(), 10 * flood->Dropped()) << "a few get in from each address, again and again";

    // However many were dropped, a line of their kind a minute.
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(std::chrono::steady_clock::now() - floodStart);
    EXPECT_LE(HostSaid("it has joined no room"), static_cast<std::size_t>(minutes.count()) + 1);
    EXPECT_GT(flood->Dropped(), 10 * (minutes.count() + 1));
    flood.reset();
    ExpectMemoryBack(baseline);
}

} // namespace
} // namespace Qel::Lumo::Client
