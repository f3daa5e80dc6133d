#include <list>

#include "platform/support/test_socket.h"
#include "platform/support/udp_relay.h"

namespace Qel::Platform {
namespace {

using namespace std::chrono_literals;
using namespace Testing;

struct ReliableUdp : testing::Test {
    [[nodiscard]] bool PollUntil(const std::function<bool()>& condition) {
        return RepeatUntil([this] { server.Poll(), client.Poll(); }, condition);
    }

    TestSocket server;
    TestSocket client;
    const int port = server.Listen("key");
};

TEST_F(ReliableUdp, OnlyTheRightKeyOpensAConnection) {
    client.Connect(port, "other");
    ASSERT_TRUE(PollUntil([&] { return client.disconnection.HasValue(); }));
    EXPECT_EQ(client.disconnection, DisconnectReason::ConnectionRejected);
    EXPECT_EQ(server.peer, nullptr);

    client.disconnection = std::nullopt;
    client.Connect(port, "key");
    ASSERT_TRUE(PollUntil([&] { return server.peer || client.disconnection; }));
    ASSERT_NE(server.peer, nullptr) << "the client's attempt ended: " << testing::PrintToString(client.disconnection);
    client.manager.Stop();
    ASSERT_TRUE(PollUntil([&] { return server.disconnection.HasValue(); }));
    EXPECT_EQ(server.disconnection, DisconnectReason::RemoteConnectionClose);
    EXPECT_FALSE(server.peer->IsConnected());
    server.Send(Bytes(10)); // a peer outlives its connection harmlessly
}

TEST(ReliableUdpListener, TakesOnlySoManyPeersFromOneAddress) {
    TestSocket server;
    const int port = server.Listen("key", 2);
    std::list<TestSocket> clients;
    const auto connect = [&](const char* from) -> TestSocket& {
        TestSocket& client = clients.emplace_back();
        client.Connect(port, "key", from);
        EXPECT_TRUE(RepeatUntil([&] { std::ranges::for_each(clients, &TestSocket::Poll), server.Poll(); },
                                [&] { return client.peer || client.disconnection; }));
        return client;
    };
    TestSocket& first = connect("127.0.0.2");
    EXPECT_TRUE(connect("127.0.0.2").peer);
    ASSERT_TRUE(first.peer);
    EXPECT_EQ(server.peer->Endpoint().address, "127.0.0.2");

    // A third from there is not answered, and its attempt ends; another address is let in meanwhile.
    TestSocket& third = connect("127.0.0.2");
    EXPECT_FALSE(third.peer);
    EXPECT_EQ(third.disconnection, DisconnectReason::ConnectionFailed);
    EXPECT_TRUE(connect("127.0.0.3").peer);
    EXPECT_TRUE(connect("127.0.0.1").peer);

    // One gone, its address has a place again.
    first.manager.Stop();
    EXPECT_TRUE(RepeatUntil([&] { server.Poll(); }, [&] { return server.disconnection.HasValue(); }));
    EXPECT_TRUE(connect("127.0.0.2").peer);
}

// A peer that sends the first datagram of a handshake and never answers the host's takes its address's place only as
// long as a silent connection would: by the time its own attempt has failed, another from there is let in.
TEST(ReliableUdpListener, GivesUpAHandshakeThatIsLeftUnfinished) {
    TestSocket server;
    const int port = server.Listen("key", 1);
    UdpRelay relay(port, {});
    TestSocket unfinished;
    unfinished.Connect(relay.Port(), "key");
    ASSERT_TRUE(
        RepeatUntil([&] { unfinished.Poll(), server.Poll(); }, [&] { return !relay.ToServer().holds.empty(); }));
    relay.Cut();
    ASSERT_TRUE(
        RepeatUntil([&] { unfinished.Poll(), server.Poll(); }, [&] { return unfinished.disconnection.HasValue(); }));

    TestSocket next;
    next.Connect(port, "key");
    ASSERT_TRUE(RepeatUntil([&] { next.Poll(), server.Poll(); }, [&] { return next.peer || next.disconnection; }));
    EXPECT_TRUE(next.peer) << testing::PrintToString(next.disconnection);
}

TEST_F(ReliableUdp, ALossyLinkLosesOnlyUnreliableDatagrams) {
    UdpRelay relay(port, {.delay = 5ms, .jitter = 20ms, .loss = 0.25});
    client.Connect(relay.Port(), "key");
    // A handshake the link defeats ends the client's attempt, so the wait ends too.
    ASSERT_TRUE(
        PollUntil([&] { return (server.peer && client.peer) || client.disconnection || server.disconnection; }));
    ASSERT_TRUE(server.peer && client.peer)
        << "server peer: " << (server.peer != nullptr) << ", client peer: " << (client.peer != nullptr)
        << ", the client's attempt ended: " << testing::PrintToString(client.disconnection);

    constexpr std::size_t Count = 100;
    std::vector<Bytes> reliable;
    for (std::uint8_t i = 0; i < Count; ++i) {
        client.Send(reliable.emplace_back(i == 50 ? 60000 : 20, i));
        server.peer->Send(Bytes(NetPeer::Mtu, i), DeliveryMethod::Unreliable);
        server.Poll();
        client.Poll();
    }
    ASSERT_TRUE(PollUntil([&] { return server.received.size() == Count; }));
    EXPECT_EQ(server.received, reliable);
    EXPECT_THAT(client.received.size(), testing::AllOf(testing::Gt(Count / 3), testing::Lt(Count)));

    relay.Cut();
    ASSERT_TRUE(PollUntil([&] { return client.disconnection && server.disconnection; }));
    EXPECT_EQ(client.disconnection, DisconnectReason::Timeout);
}

} // namespace
} // namespace Qel::Platform
