/*
 * Checks how the client joins a game, survives a break and grades its connection, with the test
 * acting as the server. A scripted connection keeps what is sent and hands out what the test
 * queues. The events provider turns its state and messages into events, one batch per poll, and
 * sends the join requests. The quality watch is run on a manual clock and combines ping with the
 * rate at which server states arrive.
 */
#include "client/app/finish_game_service.h"
#include "client/battle/game/connection_quality_watch.h"
#include "client/battle/game/network/network_events_provider.h"
#include "client/support/gui_stage.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/shadow_server_state.h"

namespace Qel::Lumo::Client {
namespace {

using enum ConnectionQualityType;
using testing::ElementsAre;

/// A connection whose other end is the test.
struct ScriptedConnection final : IClientToServerConnection {
    bool IsSimulation() const override { return isSimulation; }
    std::string Address() const override { return "scripted"; }
    Maybe<int> Mtu() const override { return {}; }
    Maybe<int> Ping() const override { return ping; }
    ConnectionState State() const override { return state; }
    const ConnectionStatistics& Statistics() const override { return statistics; }
    void EstablishConnection() override { state = ConnectionState::Connected; }
    // Keeps each reason in order, so tests can tell how often and why a connection was ended.
    void Disconnect(std::string_view reason) override {
        state = ConnectionState::Disconnected;
        reasons.emplace_back(reason);
    }
    // Both channels end in one list: tests can count and index messages, but cannot tell which way
    // one was sent.
    void SendReliable(const MessagePtr& message) override { sent.push_back(message); }
    void SendUnreliable(const MessagePtr& message) override { sent.push_back(message); }
    // Queued messages are handed out once; the exchange leaves the queue empty for the next poll.
    std::vector<MessagePtr> Service() override { return std::exchange(incoming, {}); }
    void Dispose() override {}

    bool isSimulation = false;
    Maybe<int> ping = 10;
    ConnectionState state = ConnectionState::Disconnected;
    ConnectionStatistics statistics;
    std::vector<std::string> reasons;
    std::vector<MessagePtr> sent;
    std::vector<MessagePtr> incoming;
};

class NetworkEvents : public GuiStage {
protected:
    // Two polls take the provider through connecting and asking to join, so a test can pass the
    // answer in its first Receive.
    NetworkEvents() {
        provider.GetEvents();
        provider.GetEvents();
    }

    // Queues the messages, polls once and names the resulting events in order. A server state is
    // named by its version, another message by its own name, so State(3) reads "3" next to
    // "CheatKillSelf".
    std::vector<std::string> Receive(std::vector<MessagePtr> messages = {}) {
        connection.incoming = std::move(messages);
        std::vector<std::string> names;
        for (const RukSystemEvent& event : provider.GetEvents()) {
            if (const auto* network = std::get_if<RukNetworkEvent>(&event)) {
                const auto* state = network->NetMessage->As<ServerStateDelta>();
                names.push_back(state != nullptr ? ToText(state->version) : std::string(network->NetMessage->Name()));
            } else {
                names.emplace_back(std::holds_alternative<RukClientConnected>(event) ? "connected" : "disconnected");
            }
        }
        return names;
    }

    static MessagePtr Refusal(std::string_view error) {
        return MakeMessage(JoinResponse{ErrorResponse{std::string(error)}, {}});
    }
    static MessagePtr State(std::uint32_t frame) { return MakeMessage(ServerStateDelta{nullptr, frame}); }

    ScriptedConnection connection;
    FinishGameService finish;
    // Declared last, because members are built in this order and the provider is given the
    // connection and the finish service.
    RukNetworkEventsProvider provider{{}, connection, gui, finish};
};

TEST_F(NetworkEvents, JoinsOnceAndAgainAfterABreakIntoTheSameGame) {
    EXPECT_THAT(Receive({MakeMessage(JoinResponse{{}, SuccessJoinResponse{"game", 3}})}),
                ElementsAre("connected", "JoinResponse"));
    // Of the states that arrive in one poll only the newest is passed on, after the other
    // messages: 1 and 2 vanish and 3 comes last.
    EXPECT_THAT(Receive({State(1), State(2), MakeMessage(CheatKillSelf{}), State(3)}),
                ElementsAre("CheatKillSelf", "3"));
    EXPECT_EQ(connection.sent.size(), 1U);

    connection.Disconnect("test");
    // A state that arrives together with the break is still delivered, behind the event for the
    // break.
    EXPECT_THAT(Receive({State(4)}), ElementsAre("disconnected", "4"));
    Receive();
    const JoinRequest& rejoin = *connection.sent.at(1)->As<JoinRequest>();
    // The game id was learnt from the first answer, so the second request leads back into that
    // game.
    EXPECT_EQ(rejoin.GameId, "game");
    // The sum is recomputed over a request that already carries it, so Calc must give the same
    // result whether or not that field is filled.
    EXPECT_EQ(rejoin.MsgCheckSum, JoinRequestCheckSum::Calc(rejoin));
}

// The first refusal leads to a disconnect and a second request; the second refusal is final, so
// the count of requests stays at 2.
TEST_F(NetworkEvents, ADamagedRequestIsRepeatedButAWrongVersionEndsTheBattle) {
    Receive({Refusal(JoinErrors::WrongMessageCheckSum)});
    EXPECT_THAT(Receive(), ElementsAre("disconnected"));
    Receive({Refusal(JoinErrors::WrongCheckSum)});
    EXPECT_EQ(connection.sent.size(), 2U);
    EXPECT_EQ(log.TakeErrors("An error occured on join to game"), 2);

    // After the final refusal even a waiting state yields no event.
    EXPECT_THAT(Receive({State(1)}), ElementsAre());
    EXPECT_EQ(connection.State(), ConnectionState::Disconnected);
    Run(0.3F);
    // The battle is not finished by the refusal itself but by the player's click on the dialog.
    EXPECT_FALSE(finish.ExistRequest());
    player.Click(Part("Action"));
    EXPECT_TRUE(finish.ExistRequest());
}

/// Watches a room that sends 20 states a second, in frames of a hundredth of a second.
struct WatchedConnection {
    WatchedConnection() {
        ServerEntity& room = contexts.server().CreateEntity();
        // The room's rate is stored on the entity of the system actor; it is the 20 a second that
        // arriving states are measured against.
        room.AddActor({RukActorId::System});
        room.AddReplicationFps({20});
    }

    // Runs frames of 0.01 s and marks every n-th as having received a state: 5 gives the full 20 a
    // second, 8 gives 12.5. The frame counter lives outside the call, so the rhythm carries on
    // over several runs.
    ConnectionQualityType Run(float seconds, int framesPerState = 5) {
        for (int frames = RoundToInt(seconds * 100); frames > 0; --frames) {
            clock.Advance(TimeSpan::FromSeconds(0.01));
            // Set ahead of Execute, which has to see the flag of the same frame.
            contexts.client().isServerStateReceived(frame++ % framesPerState == 0);
            watch.Execute();
        }
        return watch.Quality();
    }

    ManualClock clock;
    // Stands before the watch so that the manual clock is in place when the watch is built, and
    // until after it is destroyed.
    ScopedClock scopedClock{clock};
    Contexts contexts;
    ScriptedConnection connection;
    GameConnectionQualityWatchSystem watch{contexts, connection, {}};
    int frame = 0;
};

TEST(ConnectionQuality, IsTheWorseOfPingAndServerRate) {
    // The first four cases keep the full rate and try both sides of the ping limits, 30 and 60.
    // The others keep a good ping and lower the rate: 8, 14 and 30 frames per state make about
    // 12.5, 7.1 and 3.3 states a second.
    const std::tuple<int, int, ConnectionQualityType> cases[] = {
        {30, 5, High}, {31, 5, Normal}, {60, 5, Normal}, {61, 5, Low}, {10, 8, Normal}, {10, 14, Low}, {10, 30, None}};
    for (const auto& [ping, framesPerState, expected] : cases) {
        WatchedConnection test;
        test.connection.ping = ping;
        EXPECT_EQ(test.Run(8, framesPerState), expected) << ping << " ms, a state in " << framesPerState;
        EXPECT_EQ(test.watch.FindMetric(ConnectionQualityMetric::Ping), static_cast<float>(ping));
    }
}

TEST(ConnectionQuality, NeedsThreeGoodGradingsAndEndsAConnectionThatStaysBad) {
    for (const bool isSimulation : {false, true}) {
        WatchedConnection test;
        test.connection.isSimulation = isSimulation;
        EXPECT_EQ(test.Run(3), High);
        // An empty ping counts as the worst grade. A simulated connection is still held to be
        // connected with it, a real one is not.
        test.connection.ping = {};
        EXPECT_EQ(test.Run(1.1F), None);
        EXPECT_EQ(test.watch.IsConnected(), isSimulation);
        test.connection.ping = 10;
        // Recovery is slower than the fall: one good second is not yet enough, two are.
        EXPECT_EQ(test.Run(1), None);
        EXPECT_EQ(test.Run(1), High);

        test.connection.ping = {};
        // Ten bad seconds end nothing. After 22 in all a real connection has been ended twice,
        // since the script keeps its ping empty and the watch goes on; a simulated one is never
        // ended.
        test.Run(10);
        EXPECT_TRUE(test.connection.reasons.empty());
        test.Run(12);
        EXPECT_EQ(test.connection.reasons, std::vector<std::string>(isSimulation ? 0 : 2, "Bad connection"));
    }
}

} // namespace
} // namespace Qel::Lumo::Client
