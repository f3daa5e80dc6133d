/*
 * Checks how messages are framed as datagrams and how they are handled after arrival. A datagram
 * starts with a two-byte code from the map that the Map function builds, and the greeting gives a
 * client that map by name. Frame and CreateMessage are held against each other in round trips, on
 * datagrams cut short and on malformed ones. The last two tests cover a handler that throws and
 * the counting of connections.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/net_sync_state.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/system_events.h"
#include "shared/services/time_service.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

// Built on first use and shared by the tests. The codes and the count expected below come from
// this map, so a change to the set of messages touches them.
const NetworkMessageMap& Map() {
    static const NetworkMessageMap map = RukMessageMapResolver::CollectFrom();
    return map;
}

// Frame returns a span, so the bytes are copied before anything can reuse them.
Bytes Framed(auto record) {
    const ByteSpan datagram = NetworkMessageFactory::Frame(Map(), *MakeMessage(std::move(record)));
    return {datagram.begin(), datagram.end()};
}

TEST(Messages, AClientLearnsTheCodesFromTheGreeting) {
    const ByteSpan greeting = NetworkMessageFactory::FrameGreeting(Map());
    const auto learnt = NetworkMessageFactory::ReadGreeting(Bytes(greeting.begin(), greeting.end()));

    EXPECT_EQ(learnt.MessagesCount(), 22);
    EXPECT_EQ(learnt.GetMessageCode("JoinRequest"), 11U);
    EXPECT_EQ(learnt.GetMessageCode("NetSyncState"), 20U);
    // Numbers are little-endian: code 6 in two bytes, 7 in four, and -1 as four bytes of 255.
    EXPECT_EQ(Framed(CheatReduceHealth{7, -1}), (Bytes{6, 0, 7, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(Messages, SurviveTheWireAndAreRefusedWhenCutShort) {
    const Bytes datagrams[] = {
        Framed(JoinRequest{.GameId = "g", .PlayerName = "Игрок", .TeamId = -2, .Bot = true, .MsgCheckSum = "1"}),
        Framed(JoinResponse{.Success = SuccessJoinResponse{"g", 4}}),
        Framed(SpawnRequest{2, 3, BotSpawnExtension{5, {1, 2, 3}, {0, 0, 1}}}),
        Framed(SpawnDamageZoneRPC{{{1, 1, "acid", {4, 5, 6}}, {2, 0, "", {}}}}),
        Framed(NetSyncState{.currentFrame = 9, .entitiesStateBytes = {1, 2, 3}, .partsCount = 2, .partNumber = 1}),
    };
    for (const Bytes& datagram : datagrams) {
        const MessagePtr message = NetworkMessageFactory::CreateMessage(Map(), datagram);
        SCOPED_TRACE(message->Name());
        // Framing the message again compares all that was sent, without an equality for each
        // message type.
        EXPECT_TRUE(std::ranges::equal(NetworkMessageFactory::Frame(Map(), *message), datagram));
        // Tries every shorter prefix, from the empty one to one byte short.
        for (std::size_t length = 0; length < datagram.size(); ++length) {
            EXPECT_THROW(NetworkMessageFactory::CreateMessage(Map(), ByteSpan(datagram).first(length)), Exception);
        }
    }
}

TEST(Messages, HostileOnesAreRefused) {
    ASSERT_EQ(Map().GetMessageCode("ServerStateDelta"), 21U) << "it has a code, though it never travels";
    const Bytes serverStateDelta{21, 0};
    const Bytes unknownCode{99, 0};
    // Code 16 and then a count of 0x7FFFFFFF, or 2147483647 zones, with no byte of a zone behind
    // it.
    const Bytes twoBillionZones{16, 0, 255, 255, 255, 127};
    for (const Bytes& datagram : {serverStateDelta, unknownCode, twoBillionZones}) {
        EXPECT_THROW(NetworkMessageFactory::CreateMessage(Map(), datagram), Exception);
    }
    // 65536 is one more than the largest number that fits in sixteen bits.
    EXPECT_THROW(Framed(NetSyncState{.entitiesStateBytes = Bytes(65'536)}), LumoException);
}

TEST(Messages, OneThatFailsDoesNotCostTheOthersTheirHandling) {
    struct Handler final : NetworkMessageHandlerBase<CheatEndGame> {
        explicit Handler(Contexts& contexts) : NetworkMessageHandlerBase(contexts) {}
        // 12 / 3 = 4 and 12 / 4 = 3 make 7; the 0 between them throws.
        void Handle(const CheatEndGame& message) override { sum += CheckedDivide(12, message.WinnerTeam); }
        int sum = 0;
    };
    Contexts contexts;
    Handler handler(contexts);
    for (const int divisor : {3, 0, 4}) {
        contexts.network().CreateEntity().AddNetworkMessage({MakeMessage(CheatEndGame{divisor})});
    }

    EXPECT_THROW(handler.Execute(), DivideByZeroException);
    // Takes up whatever the throw left behind. A message handled twice would push the sum past 7.
    handler.Execute();
    EXPECT_EQ(handler.sum, 7);
}

TEST(SystemEvents, OnlyARealReconnectionCounts) {
    struct Script final : ISystemEventsService {
        std::vector<RukSystemEvent> GetEvents() override {
            // The second connect comes while already connected and does not count. The one after
            // the disconnect does, which makes 2 and not 3.
            return {RukClientConnected{}, RukClientConnected{}, RukClientDisconnected{}, RukClientConnected{},
                    RukNetworkEvent{MakeMessage(CheatKillSelf{})}};
        }
    } script;
    Testing::LogGuard log;
    Contexts contexts;
    const ClientEntity& game = contexts.client().SetGame({});
    TimeService time;
    ProcessSystemEventsSystem system(contexts, script, time);

    system.Initialize();
    system.Execute();

    EXPECT_TRUE(game.networkStatus().connected);
    EXPECT_EQ(game.networkStatus().connectionsCount, 2);
    // The one entity is the message that came inside the network event.
    EXPECT_EQ(contexts.network().Count(), 1);
}

} // namespace
} // namespace Qel::Lumo::Shared
