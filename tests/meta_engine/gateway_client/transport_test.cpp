/*
 * Runs the real transport and client against a local socket on which the test plays the server,
 * reading requests and writing answers byte by byte. A test calls Connect first, then starts
 * requests and answers them by their ids. Time comes from a clock that the test moves by hand.
 * Expected errors are taken from the log guard, and PingPong makes sure that earlier messages were
 * handled before a test looks at their effect.
 */
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/raw_socket.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

constexpr auto Plain = ChannelCompression::None;

/// A real transport whose server the test plays.
struct Transport : testing::Test {
    // Connects the client, accepts the server's end and checks the eight opening bytes. The
    // reference stays valid when later connections are added, because a deque does not move its
    // elements when it grows at the end.
    const RawSocket& Connect() {
        Await(transport->Connect());
        const RawSocket& server = accepted.emplace_back(*listener.Accept());
        EXPECT_EQ(server.Read(8), Hex("71 65 6c 00 00 00 00 00"));
        return server;
    }

    template <class T>
    static void Answer(const RawSocket& server, std::int32_t requestId, RpcCode code, const T& body) {
        server.Write(
            MakeFrame(MakeMessage({requestId, SerializationFormat::MessagePack, code}, ToMessagePack(body)), Plain));
    }

    static void Push(const RawSocket& server, const Notification& notification, DateTime sentAt) {
        const auto message =
            CreateCustomObjectDto(JsonSerializer::Instance(), *MakeNotificationTypeRegistry(), notification);
        // The request id -1 marks a message that answers no request. The notification itself is
        // JSON, inside a MessagePack record.
        Answer(server, -1, RpcCode::PlayerNotify,
               NotificationRpc::Request{{}, "me", NotificationDto{message, sentAt.Ticks()}});
    }

    /// Returns once all that the server has sent so far was handled.
    void PingPong(const RawSocket& server) const {
        const Task<> ping = transport->Ping();
        // The id is read from the ping itself, so no older request may be left unread on this
        // socket. The answer follows everything written before it, so its arrival shows that the
        // earlier messages were handled.
        Answer(server, MessageHeader::Read(*server.ReadMessage(Plain))->RequestId, RpcCode::Ping, EmptyRecord());
        Await(ping);
    }

    LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    // Members are destroyed in reverse order, so the client and the transport go before the
    // sockets and the clock. The listener must precede the transport, which takes its port.
    RawSocket listener = RawSocket::Listen();
    std::deque<RawSocket> accepted; ///< They outlive the transport, which would report their closing.
    std::shared_ptr<GatewayTransport> transport =
        std::make_shared<GatewayTransport>(GatewayTransportOptions{"127.0.0.1", listener.Port(), Plain});
    GatewayClient client{transport};
};

TEST_F(Transport, AnswersFindTheirRequestsInAnyOrder) {
    EXPECT_EQ(ThrownMessage([&] { return transport->Ping(); }), "Can't send message. Client disconnected.");
    const RawSocket& server = Connect();
    // The order of these three calls gives them the request ids 1, 2 and 3 that the answers below
    // use.
    const auto time = client.Player.GetSystemDateTime();
    const auto lobby = client.Lobby.Leave(LobbyId("L"));
    const auto online = client.OtherPlayers.GetOnlinePlayerStatus(PlayerId("P"));
    // The length 8 covers a header of seven bytes (id 1, format 2, code 500) and the empty record
    // 90.
    EXPECT_EQ(server.Read(12), Hex("08 00 00 00  01 00 00 00 02 f4 01  90"));

    // The answers come in reverse order. The first holds text where a status is expected, which
    // must fail that request alone.
    Answer(server, 3, RpcCode::PlayerGetOnlineStatus, std::string("no record"));
    Answer(server, 2, RpcCode::Error, Protocol::Error{204, "Lobby not found."});
    // Six bytes cannot hold the header of seven, so the message is logged and skipped while the
    // connection stays open.
    server.Write(MakeFrame(Hex("01 02 03 04 05 06"), Plain));
    Answer(server, 1, RpcCode::SystemGetDateTime, GetSystemDateTimeRpc::Response{42});

    // The answer to request 1 was sent last. Once it is here, the other two requests are finished
    // and can be read without waiting.
    EXPECT_EQ(Await(time), DateTime(42));
    EXPECT_TRUE(ErrorCompanion::IsErrorOf(lobby.Error(), ErrorCode::LobbyNotFound));
    EXPECT_THROW(online.Result(), SerializationException);
    EXPECT_EQ(log.TakeErrors("message_length=6,header_length=7"), 1);
    EXPECT_TRUE(client.Connected());
}

TEST_F(Transport, ARequestTimesOutAndItsLateAnswerIsDropped) {
    const RawSocket& server = Connect();
    const Task<> ping = transport->Ping();
    // Taking the ping off the socket lets PingPong find its own request later.
    server.ReadMessage(Plain);
    clock.Advance(TimeSpan::FromSeconds(5));
    EXPECT_EQ(ThrownMessage<TimeoutException>([&] { Await(ping); }), "Request timeout expired");

    // Nobody waits for request 1 any more. The ping after it ensures that the late answer was
    // handled before the log is read.
    Answer(server, 1, RpcCode::Ping, EmptyRecord());
    PingPong(server);
    EXPECT_EQ(log.TakeErrors("Obsolete request response was received (request_id=1,request_rpc=Ping"), 1);
}

TEST_F(Transport, EveryEndOfAConnectionFailsWhatIsPending) {
    const std::vector<std::pair<std::string, std::function<void(const RawSocket&)>>> ends = {
        {"Manual", [&](const RawSocket&) { client.Disconnect(); }},
        {"Error: End of file", [](const RawSocket& server) { server.Shutdown(); }},
        {"Error: Frame length is out of range (length=-1)",
         [](const RawSocket& server) { server.Write(Hex("ff ff ff ff")); }},
    };
    for (const auto& [reason, end] : ends) {
        // Each round connects the same transport again, so an ended connection must leave it
        // usable.
        const RawSocket& server = Connect();
        const Task<> ping = transport->Ping();
        server.ReadMessage(Plain);
        end(server);
        EXPECT_EQ(ThrownMessage([&] { Await(ping); }), "Client was disconnected.");
        EXPECT_EQ(transport->DisconnectReason(), reason);
    }
    // Only the two ends caused by the server are logged as errors; a disconnect by the client is
    // not.
    EXPECT_EQ(log.TakeErrors("Unexpected error on service connection"), 2);

    listener.Shutdown();
    EXPECT_THROW(Await(client.Connect()), SocketException);
    EXPECT_EQ(log.TakeErrors("Unexpected error on connecting"), 1);

    client.Dispose();
    EXPECT_EQ(ThrownMessage([&] { Await(client.Player.Get()); }), "Lobby client already disposed.");
    EXPECT_EQ(ThrownMessage([&] { Await(client.Matchmaking.GetGameServers()); }),
              "Gateway connection already disposed.");
}

TEST_F(Transport, AFailingOldConnectionLeavesANewerOneAlone) {
    const TaskSource<> isHandling;
    const TaskSource<> mayFail;
    // The handler holds the old connection in the middle of a message until the test lets it fail.
    client.Lobby.OnLobbyInviteRejected.Add([=](const auto&) {
        isHandling.TrySetResult();
        Await(mayFail.GetTask());
        throw InvalidOperationException("Late failure");
    });
    const RawSocket& old = Connect();
    Push(old, LobbyInviteRejectedNotification{LobbyId("L"), PlayerId("P")}, {});
    Await(isHandling.GetTask());

    client.Disconnect();
    const RawSocket& newer = Connect();
    // The old handler fails only now, when the newer connection is already in place.
    mayFail.TrySetResult();
    // An empty read means that the old socket was closed; the ping then shows that the newer one
    // still works.
    EXPECT_TRUE(old.Read(1).empty());
    PingPong(newer);
}

TEST_F(Transport, AnInviteKeepsItsAgeOnTheLocalClock) {
    const TaskSource<DateTime> createdAt;
    client.Lobby.OnLobbyInviteReceived.Add([=](const auto& invite) { createdAt.TrySetResult(invite.CreatedAt); });
    const RawSocket& server = Connect();
    const DateTime serverNoon(2030, 1, 1, 12);
    // The invite is ten seconds old by the server's clock when it is sent. The client must
    // therefore date it ten seconds before its own present time, however far the two clocks are
    // apart.
    Push(server, LobbyInvitePlayerNotification{LobbyId("L"), PlayerId("P"), {}, serverNoon}, serverNoon.AddSeconds(10));
    EXPECT_EQ(Await(createdAt.GetTask()), clock.UtcNow().AddSeconds(-10));
}

} // namespace
} // namespace Qel::Meta::Engine
