/*
 * Tests the matchmaking queue against a scripted API, and the choice of regions against real UDP
 * sockets on the local machine. In the first part the fixture is itself the API, and the service's
 * timers run on a manual clock, so a test decides when time passes and what the next poll answers.
 * In the second part the resolver pings two sockets, one of which echoes.
 */
#include <gtest/gtest.h>

#include "client/meta/geo_regions.h"
#include "client/meta/match_making_service.h"
#include "client/meta/meta_api.h"
#include "meta_engine/support/raw_socket.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using Engine::MatchPlayerRpc;

/// A queue that keeps the player waiting until it is told otherwise.
class MatchMaking : public testing::Test, private IMatchMakingApi {
protected:
    // Time moves in tenths of a second, so 2.5 gives 25 rounds. The clock has to advance before
    // the timers are polled, and pending tasks run last, so that they see what the timers set off
    // in the same round.
    void RunFor(double seconds) {
        for (int frames = RoundToInt(seconds * 10); frames > 0; --frames) {
            clock.Advance(TimeSpan::FromSeconds(0.1));
            timers.Poll();
            tasks.RunPending();
        }
    }

    Testing::LogGuard log;
    ManualClock clock;
    // Members are built in this order, so the manual clock is in place before the timers and the
    // service exist, and stays until both are gone.
    ScopedClock clockReplacement{clock};
    TaskTimers timers;
    MatchMakingService service{*this, ClientVersion("1.0.0"), timers};
    TaskContext tasks;
    std::stop_source stop;

    // Each poll returns a copy of this as it stands then, so a test can change it between polls.
    MatchPlayerRpc::Response answer{.Waiting = MatchPlayerRpc::PlayerWaitsResult()};
    int joins = 0;
    int polls = 0;
    std::vector<std::string> cancelledRooms;

private:
    Task<MatchPlayerRpc::Response> Join(MatchPlayerRpc::Request request) override {
        // The room carries the number of the join, so a cancelled "room 1" is known to come from
        // the first one.
        const Engine::MatchMakingTicket ticket{Format("room {0}", ++joins), request.RequestId};
        co_return MatchPlayerRpc::Response{.Joined = MatchPlayerRpc::PlayerJoinedResult{1, ticket}};
    }

    Task<MatchPlayerRpc::Response> Service(Engine::MatchPlayerServiceRpc::Request) override {
        ++polls;
        co_return answer;
    }

    Task<> Cancel(Engine::CancelMatchingRpc::Request request) override {
        cancelledRooms.push_back(request.Ticket->RoomName);
        co_return;
    }
};

TEST_F(MatchMaking, AStopBetweenPollsGivesTheTicketBack) {
    const Task<MatchedGame> match = service.MatchPlayer({}, stop.get_token());
    // A second request is refused while the first is still running.
    EXPECT_THROW(service.MatchPlayer({}, {}).Result(), InvalidOperationException);
    RunFor(2.5);
    EXPECT_EQ(polls, 3);
    stop.request_stop();
    RunFor(0.1);
    EXPECT_EQ(cancelledRooms, std::vector<std::string>{"room 1"});
    EXPECT_THROW(match.Result(), OperationCanceledException);
}

TEST_F(MatchMaking, JoinsAgainAfterAnAnswerItCannotRead) {
    // This answer says neither that the player joined nor that the player waits.
    answer = {};
    const Task<MatchedGame> match = service.MatchPlayer({}, stop.get_token());
    RunFor(0.5);
    EXPECT_EQ(log.TakeErrors("Unknown match making service response"), 1);
    answer.Waiting = MatchPlayerRpc::PlayerWaitsResult();
    RunFor(3);
    // One join at the start and one after the unreadable answer; from then on the player just
    // waits.
    EXPECT_EQ(joins, 2);
    EXPECT_FALSE(match.IsCompleted());
}

TEST(GeoRegions, ARegionThatDoesNotAnswerIsLeftOut) {
    struct Endpoints final : IPingEndpointsProvider {
        Task<PingEndpoints> GetEndPoints() override {
            ++requests;
            co_return known;
        }
        PingEndpoints known;
        int requests = 0;
    } endpoints;
    const auto near = Testing::RawSocket::BindUdp();
    // Bound but never read, so a ping sent here gets no reply and has to run into the timeout.
    const auto silent = Testing::RawSocket::BindUdp();
    endpoints.known.Add("silent", {Engine::GameServer("127.0.0.1", silent.Port())});
    endpoints.known.Add("near", {Engine::GameServer("127.0.0.1", near.Port())});

    UdpPingBasedGeoRegionResolver resolver(
        endpoints, {.PingsCount = 1, .Timeout = TimeSpan::FromSeconds(1), .CalculateMedian = false});
    const Task<RegionPings> pings = resolver.ResolveRegionsPreferredOrder();
    // The resolver was started without being awaited, because the echo must come from this same
    // thread while the ping is still open.
    near.AnswerDatagram([](const Bytes& ping) { return std::vector<Bytes>{ping}; });
    EXPECT_EQ(pings.Result().size(), 1U);
    EXPECT_TRUE(pings.Result().contains("near"));
    // The second call must manage with the endpoints already fetched, so the provider is still at
    // one request.
    resolver.ResolveRegionsPreferredOrder();
    EXPECT_EQ(endpoints.requests, 1);
}

} // namespace
} // namespace Qel::Lumo::Client
