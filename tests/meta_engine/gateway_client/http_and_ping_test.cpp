/*
 * Runs the HTTP and UDP ping clients against raw loopback sockets that the tests answer
 * themselves, which gives exact control over each reply. In the HTTP tests a request is started
 * asynchronously, served on the test thread and only then awaited. The ping tests cover which
 * datagrams count as replies and how lost pings enter the statistics.
 */
#include "meta_engine/gateway_client/client/http_client.h"
#include "meta_engine/gateway_client/ping/udp_ping_client.h"
#include "meta_engine/support/raw_socket.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;
using testing::HasSubstr;

struct Http : testing::Test {
    /// Answers one request, and returns it.
    std::string Serve(int status, const std::string& body) const {
        const RawSocket peer = *listener.Accept();
        std::string request;
        // Reading stops at the first closing brace, so this suits only requests whose JSON body
        // has no nested object. The command payload is Base64 and adds no brace.
        while (!request.ends_with("}")) {
            request += static_cast<char>(peer.Read(1).at(0));
        }
        peer.Write(
            Text::AsBytes(Format("HTTP/1.1 {0} Any\r\nContent-Length: {1}\r\n\r\n{2}", status, body.size(), body)));
        return request;
    }

    LogGuard log;
    // Must stay ahead of the client, whose address is built from the listener's port during member
    // initialization.
    RawSocket listener = RawSocket::Listen();
    HttpClient client{Format("http://127.0.0.1:{0}", listener.Port())};
};

TEST_F(Http, CommandsArePostedAsJsonWithTheToken) {
    const auto result = client.ExecuteCommandAsync({"secret"}, Earn(5));
    // Has to come before Await: this same thread plays the server, so waiting first would leave
    // the request unanswered.
    const std::string request = Serve(200, R"({"Transaction":{"playerVersion":8,"timestamp":"2026-01-05T12:00:00Z"}})");

    EXPECT_THAT(request, testing::StartsWith("POST /client/player/exec "));
    EXPECT_THAT(request, HasSubstr("QEL-AuthToken: secret\r\n"));
    EXPECT_THAT(request, HasSubstr(R"({"commandSerializationKind":1,"commandType":"EarnCommand","commandBytes":")" +
                                   Text::ToBase64(Text::AsBytes(R"({"amount":5})"))));
    EXPECT_EQ(Await(result).PlayerVersion, Version(8));
}

TEST_F(Http, FailuresKeepTheServersMessageAndNeverShowTheToken) {
    const auto refused = client.GetPlayerAsync({"secret"});
    Serve(500, R"({"code":204,"message":"No luck"})");
    EXPECT_EQ(ThrownMessage<MetaEngineException>([&] { return Await(refused); }), "No luck");

    const auto garbled = client.AuthAsync({}, true);
    Serve(200, R"({"authorized":{"authToken":"secret)");
    // The cut-off body is 34 bytes long and contains the token, so the error gives only its route
    // and length.
    EXPECT_EQ(ThrownMessage([&] { return Await(garbled); }),
              "Can't parse reply (route=/client/auth/authorize,length=34)");
    EXPECT_EQ(log.TakeErrors("length=34"), 1);
    EXPECT_FALSE(log.Contains("secret"));
}

TEST(UdpPing, OnlyAPingsOwnEchoCounts) {
    const RawSocket endpoint = RawSocket::BindUdp();
    const std::jthread echoes([&] {
        Bytes first;
        endpoint.AnswerDatagram([&](const Bytes& ping) { return std::vector<Bytes>{first = ping}; });
        endpoint.AnswerDatagram([&](const Bytes&) { return std::vector<Bytes>{first}; });
        // The third ping first receives an old echo and 100 zero bytes; both are skipped, and its
        // own echo still makes it a success.
        endpoint.AnswerDatagram([&](const Bytes& ping) { return std::vector<Bytes>{first, Bytes(100), ping}; });
    });
    std::vector<PingStatus> statuses;
    const auto statistics = UdpPingClient::Ping("127.0.0.1", endpoint.Port(), {.PingsCount = 3, .MinDelay = {}}, {},
                                                [&](const PingReply& reply) { statuses.push_back(reply.Status); });

    EXPECT_EQ(statuses, (std::vector{PingStatus::Success, PingStatus::Timeout, PingStatus::Success}));
    EXPECT_EQ(statistics.LostPings, 1);
    // The lost ping enters the statistics as a 1000 ms sample.
    EXPECT_EQ(statistics.MaxRoundTripTimeMs, 1000);
}

TEST(UdpPing, AClosedPortLosesEveryPingWithoutThrowing) {
    // The temporary socket closes at the end of this statement, leaving a port number that nothing
    // is bound to.
    const int closedPort = RawSocket::BindUdp().Port();
    const auto statistics = UdpPingClient::Ping("127.0.0.1", closedPort, {.MinDelay = {}});
    EXPECT_EQ(statistics.LostPings, 5);
    EXPECT_FALSE(statistics.IsEndpointReachable());
}

TEST(UdpPing, LostPingsAreSamplesOnlyIfAskedFor) {
    std::vector<PingReply> replies = {{PingStatus::Timeout}};
    for (const int milliseconds : {40, 10, 30, 20}) {
        replies.push_back({PingStatus::Success, TimeSpan::FromMilliseconds(milliseconds)});
    }
    // The timeout counts as 1000 ms: (1000 + 40 + 10 + 30 + 20) / 5 = 220, with 30 in the middle.
    // Without it four samples remain, and the median is (20 + 30) / 2 = 25.
    EXPECT_EQ(PingStatistics::Of(replies, {}).AvgRoundTripTimeMs, 220);
    EXPECT_EQ(PingStatistics::Of(replies, {}).MedianRoundTripTimeMs, 30);
    EXPECT_EQ(PingStatistics::Of(replies, {.TimeoutAffectsStatistics = false}).MedianRoundTripTimeMs, 25);
}

} // namespace
} // namespace Qel::Meta::Engine
