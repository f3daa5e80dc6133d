#include <csignal>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/support/hostile_peers.h"
#include "base/random.h"
#include "client/online/online_match.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_engine/server/lobby/lobby_logic.h"
#include "meta_engine/support/test_rules.h"
#include "platform/support/udp_relay.h"
#include "shared/damage/hit_components.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/state_parts.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using Testing::UdpRelay;

/// Each way, as a player far away on a poor mobile network would have it.
constexpr UdpRelay::Faults SlowAndLossy{.delay = 150ms, .jitter = 40ms, .loss = 0.25};

/// A bare UDP socket on loopback, whose datagrams say when they were sent.
class StampingSocket {
public:
    StampingSocket() {
        const sockaddr_in address = Loopback(0);
        EXPECT_EQ(bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~StampingSocket() { close(_socket); }

    int Port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }
    void Send(int port) const {
        const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        const sockaddr_in address = Loopback(port);
        sendto(_socket, &now, sizeof now, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    /// Waits a little for one; gives how long it took, and the port of its sender.
    Maybe<std::pair<std::chrono::nanoseconds, int>> Receive() const {
        pollfd readable{_socket, POLLIN, 0};
        std::int64_t sent = 0;
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        if (poll(&readable, 1, 1) <= 0 ||
            recvfrom(_socket, &sent, sizeof sent, 0, reinterpret_cast<sockaddr*>(&sender), &size) != sizeof sent) {
            return std::nullopt;
        }
        return std::pair(std::chrono::steady_clock::now().time_since_epoch() - std::chrono::nanoseconds(sent),
                         static_cast<int>(ntohs(sender.sin_port)));
    }

private:
    static sockaddr_in Loopback(int port) {
        return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    }

    const int _socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
};

TEST(SlowAndLossyLink, DelaysJittersAndLosesEachWayAsAsked) {
    const StampingSocket server;
    const StampingSocket client;
    const UdpRelay link(server.Port(), SlowAndLossy);
    constexpr int Count = 400;
    std::vector<std::chrono::nanoseconds> there;
    std::vector<std::chrono::nanoseconds> back;
    const auto deliver = [&] {
        if (const auto arrived = server.Receive()) {
            there.push_back(arrived->first);
            server.Send(arrived->second);
        }
        if (const auto arrived = client.Receive()) {
            back.push_back(arrived->first);
        }
    };
    for (int sent = 0; sent < Count; ++sent) {
        client.Send(link.Port());
        deliver();
    }
    // Until the relay holds nothing and all that it carried was read. The deadline only ends a test that would hang.
    const auto allRead = [&] {
        return link.UnderWay() == 0 && there.size() == link.ToServer().holds.size() &&
               back.size() == link.ToClient().holds.size();
    };
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         !allRead() && std::chrono::steady_clock::now() < deadline;) {
        deliver();
    }
    ASSERT_TRUE(allRead()) << "carried " << link.ToServer().holds.size() << " and " << link.ToClient().holds.size()
                           << ", read " << there.size() << " and " << back.size();

    // A quarter of each way is lost, give or take three deviations; the rest arrives.
    for (const UdpRelay::Way& way : {link.ToServer(), link.ToClient()}) {
        const double sent = static_cast<double>(way.lost) + static_cast<double>(way.holds.size());
        EXPECT_THAT(way.lost / sent, testing::AllOf(testing::Gt(0.15), testing::Lt(0.35)));
    }
    EXPECT_EQ(link.ToServer().lost + std::ssize(there), Count);
    // The relay holds each for the delay and up to the jitter more, so that they overtake each other. That is judged
    // by its own schedule; a loaded machine only ever wakes the reader later, so the earliest arrival still shows the
    // delay.
    for (const auto& [way, delays] : {std::pair(link.ToServer(), &there), std::pair(link.ToClient(), &back)}) {
        const auto [shortest, longest] = std::ranges::minmax(way.holds);
        EXPECT_GE(shortest, SlowAndLossy.delay);
        EXPECT_LT(longest, SlowAndLossy.delay + SlowAndLossy.jitter);
        EXPECT_GT(longest - shortest, SlowAndLossy.jitter / 2);
        EXPECT_GE(std::ranges::min(*delays), SlowAndLossy.delay);
    }
}

struct WholeMatch : OnlineMatch {
    WholeMatch() {
        SetDuration("45s");
        SetPlayersHealth(100);
        StartHost();
    }

    void Play(DrivenClient& ann, DrivenClient& bob) {
        ASSERT_TRUE(WaitUntil([&] { return ann.ExitCode() && bob.ExitCode(); }));
        for (const auto& [client, other] : {std::pair(&ann, &bob), std::pair(&bob, &ann)}) {
            client->Refresh();
            other->Refresh();
            EXPECT_EQ(client->ExitCode(), 0) << "it has logged errors";
            EXPECT_TRUE(client->Report().At("finished").AsBool());
            EXPECT_EQ(client->Report().At("winner").AsText(), other->Report().At("winner").AsText());
            EXPECT_GT(client->Report().At("experience_gained").AsInteger(), 0);
            EXPECT_EQ(client->Actors("bot").size(), 8U);
            // Well beyond how far a robot is extrapolated when its states stop coming.
            EXPECT_GT(client->Sees(other->Actor(), "distance"), 50);
            for (const char* figure : {"shots", "deaths"}) {
                EXPECT_GT(client->Sees(other->Actor(), figure), 0) << figure;
            }
        }
        EXPECT_THAT(host->Output(), Not(HasSubstr("---Exception---")));
    }
};

TEST_F(WholeMatch, OverLoopback) {
    DrivenClient& ann = StartClient(host->BattlePort());
    Play(ann, StartClient(host->BattlePort()));
}

TEST_F(WholeMatch, OverSlowAndLossyLinks) {
    const UdpRelay annsLink(host->BattlePort(), SlowAndLossy);
    const UdpRelay bobsLink(host->BattlePort(), SlowAndLossy);
    DrivenClient& ann = StartClient(annsLink.Port());
    Play(ann, StartClient(bobsLink.Port()));
}

/// A battle that the players' robots survive.
struct Trouble : OnlineMatch {
    Trouble() {
        SetPlayersHealth(5'000'000);
        StartHost();
    }
};

TEST_F(Trouble, AClientWhoseLinkWasCutComesBackAsTheSameActor) {
    UdpRelay link(host->BattlePort(), {});
    DrivenClient& ann = StartClient(host->BattlePort());
    DrivenClient& bob = StartClient(link.Port());
    ASSERT_TRUE(Meet(ann, bob));
    const int actor = bob.Actor();

    link.Cut();
    const auto end = std::chrono::steady_clock::now() + 15s;
    ASSERT_TRUE(WaitUntil([&] { return ann.Sees(actor, "run_here") && std::chrono::steady_clock::now() > end; }));
    EXPECT_TRUE(bob.HasSaid("Client peer was disconnected (reason=Timeout)"));
    link.Restore();
    ASSERT_TRUE(WaitUntil([&] { return ann.Sees(actor, "online") && !ann.Sees(actor, "run_here"); }));
    EXPECT_TRUE(SeesMove(ann, {actor}));
    EXPECT_TRUE(SeesMove(bob, ann.Actors("run_here")));
    EXPECT_EQ(bob.Actor(), actor);
    EXPECT_EQ(ann.Actors("online").size(), 2U);
    EXPECT_FALSE(bob.ExitCode()) << "it has not come back by starting again";
}

TEST_F(Trouble, EachSeesTheOthersMortarFiredAndLeavesNoShotPendingForIt) {
    // A new player drops the spitfire first, and here it survives: each ability that a player uses is its mortar.
    const DrivenClient& ann = StartClient(host->BattlePort());
    const DrivenClient& bob = StartClient(host->BattlePort());
    ASSERT_TRUE(Meet(ann, bob));
    ASSERT_TRUE(WaitUntil(
        [&] { return ann.Sees(bob.Actor(), "abilities_used") >= 2 && bob.Sees(ann.Actor(), "abilities_used") >= 2; }));
    // A shot asked for on a robot that the other client drives would still wait when it fired again.
    for (const DrivenClient* client : {&ann, &bob}) {
        EXPECT_FALSE(client->HasSaid("Weapon already has ShootRequestedComponent"));
    }
}

TEST_F(Trouble, AKilledClientIsTakenOverAndASilentHostIsGivenUp) {
    DrivenClient& ann = StartClient(host->BattlePort());
    DrivenClient& bob = StartClient(host->BattlePort());
    ASSERT_TRUE(Meet(ann, bob));
    // Bots are dealt out by chance; the one with more goes.
    const bool annRunsMore = ann.Actors("run_here").size() > bob.Actors("run_here").size();
    DrivenClient& killed = annRunsMore ? ann : bob;
    const DrivenClient& survivor = annRunsMore ? bob : ann;
    std::vector<int> orphanedBots = killed.Actors("run_here");
    std::erase(orphanedBots, killed.Actor());
    ASSERT_GE(orphanedBots.size(), 4U);

    killed.Kill();
    ASSERT_TRUE(WaitUntil([&] { return survivor.Actors("run_here").size() == 10; }));
    EXPECT_FALSE(survivor.Sees(killed.Actor(), "online"));
    EXPECT_TRUE(SeesMove(survivor, orphanedBots));

    host->Signal(SIGSTOP);
    EXPECT_TRUE(WaitUntil([&] { return survivor.HasSaid("Client peer was disconnected (reason=Bad connection)"); }));
}

TEST_F(Trouble, AClientWithAnotherSchemaIsRefused) {
    tap.emplace(host->BattlePort()).rewrite = [](const MessagePtr& message) {
        JoinRequest request = *message->As<JoinRequest>();
        request.CheckSum += "1";
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        return MakeMessage(request);
    };
    const DrivenClient& client = StartClient(tap->Port());
    EXPECT_TRUE(WaitUntil([&] { return client.HasSaid("WRONG_CHECK_SUM"); }));
    EXPECT_FALSE(host->HasSaid("Room created"));
}

/// One entity of an upload.
struct UploadedEntity {
    std::uint32_t id = 0;
    std::map<int, LooseRecord> components; ///< By slot.
};

/// The same whole, uncompressed upload with only the entities that `keep` wants, as it leaves them.
MessagePtr Edited(NetSyncState upload, const std::function<bool(UploadedEntity&)>& keep) {
    const auto typeAt = [](int slot) { return &EntityStream::TypeAt(ClientComponentsLookup::Info(), slot); };
    BitBufferSerializer reader(upload.entitiesStateBytes);
    BitBufferSerializer writer;
    for (std::uint32_t left = std::exchange(upload.entitiesCount, 0); left > 0; --left) {
        UploadedEntity entity{reader.ReadUInt()};
        for (int slot; (slot = reader.ReadInt()) != EntityStream::EndOfComponents;) {
            entity.components.emplace(slot, EntityStream::ReadBody(*typeAt(slot), reader));
        }
        if (keep(entity)) {
            ++upload.entitiesCount;
            writer.WriteUInt(entity.id);
            for (const auto& [slot, record] : entity.components) {
                writer.WriteInt(slot);
                typeAt(slot)->WriteTo(writer, record.get());
            }
            writer.WriteInt(EntityStream::EndOfComponents);
        }
    }
    const ByteSpan bytes = writer.PrepareByteBuffer();
    upload.entitiesStateBytes.assign(bytes.begin(), bytes.end());
    return MakeMessage(std::move(upload));
}

/// Keeps back what the client says its side has struck: its hits, and who it has seen inside damage zones.
bool DropDamageReports(UploadedEntity& entity) {
    entity.components.erase(ClientComponentsLookup::HitsAccumulator);
    entity.components.erase(ClientComponentsLookup::ZoneBeholder);
    return true;
}

bool IsActor(const UploadedEntity& entity) {
    return entity.components.contains(ClientComponentsLookup::ClientRemoteTime);
}

bool IsRegularUpload(const MessagePtr& message) {
    const auto* part = message->As<NetSyncState>();
    return part != nullptr && static_cast<ReplicationKind>(part->channel) == ReplicationKind::Public;
}

TEST_F(Trouble, ShotsReplayedForARemotePlayerDealNoDamage) {
    // Nothing Bob's client says about the damage that his side deals arrives: neither his hits, nor his sightings in
    // damage zones, nor the zones that his shots leave, which Ann would make and see targets in. So any damage in his
    // name would come from Ann's replay of his shots.
    tap.emplace(host->BattlePort()).rewrite = [composer = NetSyncStateComposer()](MessagePtr message) mutable {
        if (message->As<SpawnDamageZoneRPC>() != nullptr) {
            return MessagePtr();
        }
        if (!IsRegularUpload(message)) {
            return message;
        }
        const NetSyncState* upload = composer.Add(*message->As<NetSyncState>());
        return upload ? Edited(*upload, DropDamageReports) : nullptr;
    };
    const DrivenClient& ann = StartClient(host->BattlePort());
    const DrivenClient& bob = StartClient(tap->Port());
    ASSERT_TRUE(Meet(ann, bob));

    ASSERT_TRUE(WaitUntil([&] { return ann.Sees(bob.Actor(), "hits") > 50 && ann.Sees(ann.Actor(), "damage") > 0; }));
    EXPECT_EQ(ann.Sees(bob.Actor(), "damage"), 0);
}

void Mutate(Bytes& bytes, Random& random) {
    for (int edits = random.Next(1, 5); edits > 0 && !bytes.empty(); --edits) {
        const auto place = bytes.begin() + random.Next(static_cast<int>(bytes.size()));
        switch (random.Next(8)) {
        case 0:
            bytes.erase(place, bytes.end());
            break;
        case 1:
            bytes.insert(place, random.NextUInt());
            break;
        case 2:
            *place = 0xFF;
            break;
        default:
            *place ^= 1 << random.Next(8);
        }
    }
}

/// Any code, or one just beyond the last, and any bytes.
Bytes RandomDatagram(Random& random) {
    Bytes bytes{static_cast<std::uint8_t>(random.Next(24)), 0};
    std::generate_n(std::back_inserter(bytes), random.Next(64),
                    [&random] { return random.Next(2) * random.Next(256); });
    return bytes;
}

TEST_F(Trouble, AFloodOfBadDatagramsHarmsNeitherTheHostNorTheOtherPlayer) {
    std::vector<NetSyncState> uploads;
    bool isFlooding = false;
    tap.emplace(host->BattlePort()).rewrite = [&, composer = NetSyncStateComposer()](MessagePtr message) mutable {
        if (IsRegularUpload(message)) {
            if (const NetSyncState* upload = composer.Add(*message->As<NetSyncState>())) {
                uploads.push_back(*upload);
            }
        }
        return isFlooding ? nullptr : message;
    };
    DrivenClient& ann = StartClient(host->BattlePort());
    DrivenClient& bob = StartClient(tap->Port());
    ASSERT_TRUE(Meet(ann, bob));
    isFlooding = true;
    // From before the first hit, so that no damaged report of one ends the battle.
    const std::vector<NetSyncState> originals = uploads;

    // First Bob's uploads with a damaged content, which get deep into the room. Then nothing is spared.
    constexpr int Total = 100'000;
    Random random(18);
    std::uint32_t frame = uploads.back().currentFrame + 1000;
    const auto nextDatagram = [&](int number) {
        NetSyncState upload = originals[random.Next(static_cast<int>(originals.size()))];
        upload.currentFrame = ++frame;
        if (number < Total / 2) {
            Mutate(upload.entitiesStateBytes, random);
            return tap->Frame(MakeMessage(upload));
        }
        Bytes datagram = number % 2 == 0 ? RandomDatagram(random) : tap->Frame(MakeMessage(upload));
        Mutate(datagram, random);
        return datagram;
    };
    // What Ann is sent is her state, so it stalls when it stops growing.
    std::int64_t annsBytes = 0;
    auto annsBytesGrew = std::chrono::steady_clock::now();
    for (int sent = 0; sent < Total;) {
        // Paced by the host's own frames, so that none is dropped unread.
        const std::uint32_t hostFrame = tap->HostFrame();
        for (int i = 0; i < 200; ++i) {
            tap->Send(nextDatagram(sent++));
        }
        // His actor alone, as it really is. With a sound clock, Ann shows whatever has become of his robots.
        NetSyncState latest = uploads.back();
        latest.currentFrame = ++frame;
        tap->Send(tap->Frame(Edited(latest, IsActor)));
        ASSERT_TRUE(Testing::RepeatUntil([&] { tap->Pump(); },
                                         [&] { return tap->HostFrame() > hostFrame || !tap->IsConnectedToHost(); }));
        ASSERT_TRUE(tap->IsConnectedToHost()) << sent;
        ann.Refresh();
        const auto now = std::chrono::steady_clock::now();
        if (const std::int64_t bytes = ann.Report().At("bytes_received").AsInteger(); bytes > annsBytes) {
            annsBytes = bytes;
            annsBytesGrew = now;
        }
        ASSERT_LT(now - annsBytesGrew, 5s) << "Ann has been sent nothing for a while, after " << sent;
    }

    ann.Refresh();
    const std::int64_t received = ann.Report().At("bytes_received").AsInteger();
    EXPECT_TRUE(WaitUntil([&] { return ann.Report().At("bytes_received").AsInteger() > received + 20'000; }));
    EXPECT_THAT(ann.Output(), Not(HasSubstr("Client peer was disconnected")));
    EXPECT_FALSE(ann.ExitCode());
}

/// What a stranger is told who asks to join as that player, with a token of its own making.
Maybe<std::string> JoinAs(int battlePort, const std::string& playerId) {
    Testing::TestSocket socket;
    socket.Connect(battlePort, ClientConnectionKey::Value);
    const auto answer = [&socket] {
        EXPECT_TRUE(Testing::RepeatUntil([&] { socket.Poll(); }, [&] { return !socket.received.empty(); }));
        return std::exchange(socket.received, {}).at(0);
    };
    const NetworkMessageMap map = NetworkMessageFactory::ReadGreeting(answer());
    JoinRequest request{.GameId = "arena",
                        .GameMode = "tdm",
                        .PlayerId = playerId,
                        .CheckSum = Contexts().GetContextsCheckSum(),
                        .AuthToken = "c2lnbmVkIGJ5IG1l"};
    request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
    socket.Send(NetworkMessageFactory::Frame(map, *MakeMessage(request)));
    const auto response = NetworkMessageFactory::CreateMessage(map, answer());
    return response->As<JoinResponse>()->Error.Map([](const ErrorResponse& error) { return error.Message; });
}

TEST_F(Trouble, HostileClientsHarmNeitherTheHostNorThePlayers) {
    std::string bobsId;
    tap.emplace(host->BattlePort()).rewrite = [&bobsId](MessagePtr message) {
        if (const auto* join = message->As<JoinRequest>()) {
            bobsId = join->PlayerId;
        }
        return message;
    };
    DrivenClient& ann = StartClient(host->BattlePort());
    DrivenClient& bob = StartClient(tap->Port());
    ASSERT_TRUE(Meet(ann, bob));
    const int bobsActor = bob.Actor();
    const std::size_t baseline = host->ResidentMemory();

    {
        Testing::TcpPlayer mallory(host->GatewayPort(), "mallory");
        for (int forged = 0; forged < 100; ++forged) {
            EXPECT_THROW(Testing::Await(mallory.ForgeAWin()), Exception);
        }
        EXPECT_THROW(Testing::Await(mallory.manager.ExecuteCommand(
                         Engine::ChangePlayerNameCommand{{}, std::string(200'000, 'W')})),
                     Exception);
        int lobbies = 0;
        for (int i = 0; i < 1000; ++i) {
            lobbies += Testing::ThrownMessage([&] { Testing::Await(mallory.client.Lobby.Create({}, {}, 5)); }).empty();
        }
        EXPECT_EQ(lobbies, static_cast<int>(Engine::LobbyLogic::MaxOpenLobbiesPerOwner));
        EXPECT_EQ(mallory.Player().BattlesCount(), 0);

        const std::vector<Testing::RawSocket> halfSent = Testing::SendHalfFrames(host->GatewayPort(), 1000);
        EXPECT_EQ(JoinAs(host->BattlePort(), bobsId), "INTERNAL_ERROR");
        EXPECT_TRUE(SeesMove(ann, {bobsActor}));
        EXPECT_TRUE(SeesMove(bob, {ann.Actor()}));
    }
    EXPECT_TRUE(!Testing::MemoryIsMeasurable() || WaitUntil([&] {
        return host->ResidentMemory() <= baseline + baseline / 10;
    })) << host->ResidentMemory()
        << " bytes, from " << baseline;
    EXPECT_TRUE(SeesMove(ann, {bobsActor}));
    EXPECT_EQ(bob.Actor(), bobsActor);
    EXPECT_TRUE(host->HasSaid("the join does not prove its player"));
}

} // namespace
} // namespace Qel::Lumo::Client
