/*
 * Runs the metrics systems against a listener on this machine that stands in for the push gateway,
 * and reads the text they post to it. A connection with fixed byte totals and a system that makes
 * one entity a frame give known figures. Each figure should come out under the label of the actor
 * whose port the listener holds, so the actor is settled before the metrics are built.
 */
#include <gmock/gmock.h>

#include "client/battle/game/metrics_performance_systems.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/netcode/network_peer.h"
#include "shared/physics/transform_components.h"
#include "support/log_guard.h"
#include "support/loopback_listener.h"

namespace Qel::Lumo::Client {
namespace {

using testing::HasSubstr;

/// A connection that has moved some bytes, and moves nothing.
class CountedConnection final : public IClientToServerConnection {
public:
    CountedConnection() {
        _statistics.SendUnreliableBytes = 700;
        _statistics.SendReliableBytes = 300;
        _statistics.ReceivedBytes = 5000;
    }
    bool IsSimulation() const override { return true; }
    // Nothing connects here: the address only turns up in the path of the push, followed by the
    // game id.
    std::string Address() const override { return "127.0.0.1:9050"; }
    Maybe<int> Mtu() const override { return 1200; }
    Maybe<int> Ping() const override { return {}; }
    ConnectionState State() const override { return ConnectionState::Connected; }
    const ConnectionStatistics& Statistics() const override { return _statistics; }
    void EstablishConnection() override {}
    void Disconnect(std::string_view) override {}
    void SendReliable(const MessagePtr&) override {}
    void SendUnreliable(const MessagePtr&) override {}
    std::vector<MessagePtr> Service() override { return {}; }
    void Dispose() override {}

private:
    ConnectionStatistics _statistics;
};

/// Makes an entity with a position every frame.
class SpawnPositionsSystem final : public IExecuteSystem {
public:
    explicit SpawnPositionsSystem(ClientContext& client) : _client(client) {}
    // One entity a run, so three frames should give 3 for the system's runs, the entities made and
    // the positions added.
    void Execute() override { _client.CreateEntity().AddPosition({}); }

private:
    ClientContext& _client;
};

/// A gateway of one of the twenty ports, whichever is free on this machine.
std::unique_ptr<Testing::LoopbackListener> ListenOnAGatewayPort(RukActorId& actor) {
    // The ids from 0 up to Ports reach each port once. A port in use throws std::system_error and
    // the next id is tried; on success the actor is the one whose port was bound, and null means
    // that none was free.
    for (int id = 0; id < MetricsPerformanceSystems::Ports; ++id) {
        try {
            actor = RukActorId::ValueOf(id);
            return std::make_unique<Testing::LoopbackListener>(
                static_cast<unsigned short>(MetricsPerformanceSystems::PortFor(actor)));
        } catch (const std::system_error&) {
        }
    }
    return nullptr;
}

TEST(MetricsPush, ClientsOfOneBattlePushToTheTwentyPortsByTheirActors) {
    // The ports fit 9091 plus the remainder of the actor by 20: 23 leaves 3 and shares 9094 with
    // actor 3, 19 gives the last port, 9110, and 20 wraps round to 9091.
    const std::pair<int, int> cases[] = {{3, 9094}, {23, 9094}, {4, 9095}, {19, 9110}, {20, 9091}};
    for (const auto& [actor, port] : cases) {
        EXPECT_EQ(MetricsPerformanceSystems::PortFor(RukActorId::ValueOf(actor)), port) << actor;
    }
}

// The last push, at the tear-down, has every gauge at 0 while the counters keep their totals.
TEST(MetricsPush, ReachesTheGatewayWithTheSystemsTimingsTheCountsAndTheTraffic) {
    Testing::LogGuard log;
    RukActorId actor;
    const auto gateway = ListenOnAGatewayPort(actor);
    ASSERT_NE(gateway, nullptr);
    // The contexts and the connection are declared before the metrics, which are handed both, and
    // so outlive them.
    Contexts contexts;
    CountedConnection connection;
    MetricsPerformanceSystems metrics(contexts, connection, GameId("battle"), actor,
                                      {.host = "127.0.0.1", .userName = "lumo", .password = "secret"});
    metrics.Add(std::make_shared<SpawnPositionsSystem>(contexts.client()));

    metrics.Initialize();
    for (int frame = 0; frame < 3; ++frame) {
        metrics.Execute();
    }
    metrics.TearDown();
    // The checks read the last post, so they must wait until the one from the tear-down has
    // arrived after an earlier one.
    ASSERT_TRUE(gateway->WaitForPosts(2));

    const std::vector<Testing::LoopbackListener::Post> posts = gateway->Posts();
    EXPECT_EQ(posts.back().target, "/metrics/job/127.0.0.1:9050:battle");
    // Basic authentication carries the user name and password, joined by a colon, in Base64.
    EXPECT_THAT(posts.back().head, HasSubstr("Authorization: Basic bHVtbzpzZWNyZXQ=\r\n"));
    EXPECT_THAT(posts.back().head, HasSubstr("Content-Type: text/plain; version=0.0.4"));
    const std::string text(posts.back().body.begin(), posts.back().body.end());
    const std::string id = ToText(actor.Value());
    EXPECT_THAT(text, HasSubstr("lumo_client_systems_count{actor=\"" + id + "\",system=\"SpawnPositionsSystem\"} 3"));
    // The test destroys none of its three entities, so this 0 comes from the tear-down and not
    // from an emptied context.
    EXPECT_THAT(text, HasSubstr("lumo_entities_count{actor=\"" + id + "\",context=\"Client\"} 0"));
    EXPECT_THAT(text, HasSubstr("lumo_entities_count_inc{actor=\"" + id + "\",context=\"Client\"} 3"));
    EXPECT_THAT(text,
                HasSubstr("lumo_components_count{actor=\"" + id + "\",component=\"Position\",context=\"Client\"} 0"));
    EXPECT_THAT(
        text, HasSubstr("lumo_components_count_inc{actor=\"" + id + "\",component=\"Position\",context=\"Client\"} 3"));
    EXPECT_THAT(text, HasSubstr("lumo_network_traffic{actor=\"" + id + "\",type=\"out_u\"} 700"));
    EXPECT_THAT(text, HasSubstr("lumo_network_traffic{actor=\"" + id + "\",type=\"in\"} 5000"));
}

} // namespace
} // namespace Qel::Lumo::Client
