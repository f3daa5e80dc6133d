
/*
 * Drives a client connection against a socket that the test owns on the loopback address, so the
 * test decides which datagrams arrive and when. Each wait polls the server's socket and then the
 * connection, whose decoded messages pile up in one list. A connection is made in two steps: a
 * peer appears at the server, then the greeting brings the message map, and only the second makes
 * it connected. On that base the tests check the handshake, the joining of state parts, unreadable
 * datagrams and an address that can't be used.
 */
#include "client/battle/game/network/udp_connection.h"
#include "platform/support/test_socket.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/state_parts.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using namespace Testing;
using namespace NetworkMessageFactory;

/// The connection, and a server that the test speaks for. Its codes are not this build's.
struct UdpConnection : testing::Test {
    [[nodiscard]] bool PollUntil(const std::function<bool()>& condition) {
        return RepeatUntil(
            [this] {
                server.Poll();
                std::ranges::copy(connection.Service(), std::back_inserter(received));
            },
            condition);
    }

    [[nodiscard]] bool Reaches(ConnectionState state) {
        return PollUntil([&] { return connection.State() == state; });
    }

    void Open() {
        // A test may open more than once, and the peer of an earlier connection would end the wait
        // at once.
        server.peer = nullptr;
        connection.EstablishConnection();
        ASSERT_TRUE(PollUntil([this] { return server.peer != nullptr; }));
    }

    void Connect() {
        Open();
        server.Send(FrameGreeting(map));
        ASSERT_TRUE(Reaches(ConnectionState::Connected));
    }

    LogGuard log;
    const NetworkMessageMap map{{{700, "NetSyncState"}, {3, "SpawnRequest"}}};
    TestSocket server;
    // The server has to be declared above, since its Listen call supplies the port while the
    // members are being initialised.
    UdpClientToServerConnection connection{{"127.0.0.1", server.Listen(ClientConnectionKey::Value)}};
    std::vector<MessagePtr> received;
};

TEST_F(UdpConnection, IsConnectedOnlyByTheMessageMapAndThenSpeaksItsCodes) {
    Open();
    EXPECT_EQ(connection.State(), ConnectionState::Connecting);
    EXPECT_FALSE(connection.Mtu() || connection.Ping());
    connection.EstablishConnection();
    // This early message is dropped and not queued: the first one to reach the server below has
    // slot number 2, not 1.
    connection.SendReliable(MakeMessage(SpawnRequest{.SlotNumber = 1}));
    ASSERT_TRUE(PollUntil([&] { return log.TakeErrors("Peer not connected yet.") > 0; }));
    EXPECT_TRUE(log.Contains("Try to connect when connection already in progress"));

    server.Send(FrameGreeting(map));
    ASSERT_TRUE(Reaches(ConnectionState::Connected));
    EXPECT_EQ(connection.Mtu(), 1200);
    EXPECT_TRUE(connection.Ping());

    connection.SendReliable(MakeMessage(SpawnRequest{.SlotNumber = 2}));
    ASSERT_TRUE(PollUntil([&] { return !server.received.empty(); }));
    EXPECT_EQ(CreateMessage(map, server.received[0])->As<SpawnRequest>()->SlotNumber, 2U);
    EXPECT_EQ(connection.Statistics().SendReliableBytes, std::ssize(server.received[0]));

    connection.Dispose();
    EXPECT_TRUE(log.Contains("Client peer was disconnected (reason=Client to server connection disposed"));
    ASSERT_TRUE(PollUntil([&] { return server.disconnection.HasValue(); }));
}

TEST_F(UdpConnection, OnlyAllPartsOfAStateMakeADelta) {
    Connect();
    for (const std::uint32_t frame : {1, 2}) {
        BitBufferSerializer state;
        for (std::uint32_t id = 1; id <= 20; ++id) {
            state.WriteUInt(id);
            state.WriteInt(EntityStream::EndOfComponents);
        }
        const auto parts = StateParts::Cut({.currentFrame = frame, .entitiesCount = 20}, state,
                                           NetworkConstants::NetSyncStateHeaderSize + 15);
        ASSERT_GT(parts.size(), 2U);
        // Frame 1 goes out without its first part and so can never be completed; frame 2 goes out
        // whole.
        for (const NetSyncState& part : parts | std::views::drop(frame == 1 ? 1 : 0)) {
            server.Send(Frame(map, *MakeMessage(part)));
        }
    }
    // Sent last, as a marker: once it has come through, a list of just two messages shows that
    // frame 1 gave no delta.
    server.Send(Frame(map, *MakeMessage(SpawnRequest{})));

    ASSERT_TRUE(PollUntil([&] { return !received.empty() && received.back()->As<SpawnRequest>(); }));
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0]->As<ServerStateDelta>()->version, 2U);
    EXPECT_EQ(received[0]->As<ServerStateDelta>()->context->entities.size(), 20U);
}

TEST_F(UdpConnection, WhatItCannotReadEndsTheConnectionButNotTheThread) {
    Open();
    server.Send(Bytes{200, 200, 200});
    ASSERT_TRUE(Reaches(ConnectionState::Disconnected));
    EXPECT_TRUE(log.Contains("(reason=error_on_parse_response)"));
    EXPECT_EQ(log.TakeErrors("Unexpected error until connecting to game server."), 1);

    // The first datagram starts with 99, which is not in the map; the second starts with
    // SpawnRequest's code, 3, and breaks off there. Each needs a fresh connection, because the one
    // before has ended.
    for (const Bytes& datagram : {Bytes{99, 0, 1}, Bytes{3, 0}}) {
        Connect();
        server.Send(datagram);
        ASSERT_TRUE(Reaches(ConnectionState::Disconnected));
        EXPECT_EQ(log.TakeErrors("Unexpected error in client to server connection"), 1);
        EXPECT_FALSE(connection.Mtu());
    }
    Connect();
}

// That sanitizer's checks of types open a pipe, and so fail along with the socket.
#if !__has_feature(undefined_behavior_sanitizer)
TEST_F(UdpConnection, ASocketThatFailsLeavesItDisconnectedAndAbleToTryAgain) {
    // Port numbers end at 65535, so this address fails on each attempt, whatever the network is
    // like.
    UdpClientToServerConnection nowhere({"127.0.0.1", 70000});
    for (int attempt = 0; attempt < 2; ++attempt) {
        nowhere.EstablishConnection();
        // PollUntil services the fixture's connection and not this one, so the error and the state
        // must both come without a call to its Service.
        ASSERT_TRUE(PollUntil([&] { return log.TakeErrors("Can't resolve 127.0.0.1:70000") > 0; }));
        ASSERT_TRUE(PollUntil([&] { return nowhere.State() == ConnectionState::Disconnected; }));
    }
}
#endif

} // namespace
} // namespace Qel::Lumo::Client
