/*
 * Runs the gateway client and the player manager against a transport that answers inside the test
 * process. A test sets delays, configuration and login answer through the transport options,
 * registers handlers in the rules, then drives `manager` or the `client` beneath it and waits with
 * `Await`. The manager logs in and restores connections, while the client sends single requests
 * and keeps unanswered commands in a queue. Gold balances reveal lost or repeated commands as a
 * wrong sum.
 */
#include "base/clock.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/server/testkit/data_kits.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

// Members are built in the order of declaration and destroyed in reverse, so each has to stand
// below those it uses: the client takes the gateway and the queue, the manager takes the client.
struct InProcess {
    explicit InProcess(const TestKitGatewayTransportOptions& options = {.ConnectionTime = {}, .LagTime = {}},
                       std::shared_ptr<MetaRules> rules = TestRules())
        : gateway(std::make_shared<TestKitGatewayTransport>(std::move(rules), options)) {}

    LogGuard log;
    std::shared_ptr<TestKitGatewayTransport> gateway;
    InMemoryCommandsReliableQueue unanswered;
    GatewayClient client{gateway, JsonSerializer::Instance(), unanswered};
    PlayerManager manager{client, NullGatewayClientConfigCache::Instance()};
};

TEST(InProcessGateway, ServesTheWholeClient) {
    // `TestConfig` gives 3 blueprints and the random list 20, as its upper bound of 21 is
    // exclusive, hence the 23 expected below.
    const GameConfig config = GameConfigKit::AddBlueprints(TestConfig(), RandomKit::List(RandomKit::Blueprint, 20, 21));
    const auto rules = TestRules();
    rules->Commands.RegisterCommand<InitializePlayerCommand>(
        [](Context& context, const auto&) { context.Player.Wallet().Put(Gold, 10); });
    InProcess game({.ConnectionTime = {}, .LagTime = {}, .GameConfig = {config, Version(7)}}, rules);
    EXPECT_EQ(ThrownMessage([&] { Await(game.manager.Reconnect()); }), "Can't reconnect on not authorized connection.");
    EXPECT_EQ(ThrownMessage([&] { return Await(game.client.Player.Get()); }), "Client disconnected.");

    const PlayerSnapshot player =
        Await(game.manager.Auth({InternalAuthFactor::Generate(), GoogleAuthFactor("not bound")}));
    EXPECT_EQ(player.Id, game.gateway->AuthorizedPlayerId());
    EXPECT_EQ(game.manager.GetConfig().Version, Version(7));
    EXPECT_EQ(game.manager.GetConfig().Value.Blueprints.Count(), 23);
    EXPECT_EQ(Await(game.client.Config.Get(Version(7))).Blueprints.Count(), 23);

    // This command credits 1 gold before it throws, so the balance of 15 below also shows that the
    // credit was dropped.
    EXPECT_THROW(Await(game.manager.ExecuteCommand(Earn(1, true))), InvalidOperationException);
    EXPECT_EQ(ThrownMessage([&] { return Await(game.manager.ExecuteCommand(InitializePlayerCommand())); }),
              "Player is already initialized");
    // The manager has to restore the connection by itself. The 10 gold from creation and 5 from
    // the command make 15.
    game.client.Disconnect();
    EXPECT_EQ(GoldOf(Await(game.manager.ExecuteCommand(Earn(5)))), 15);
    EXPECT_FALSE(Await(game.manager.TryApply(TransactionId("unknown"))));
    EXPECT_EQ(ThrownMessage([&] { return Await(game.client.Matchmaking.GetGameServers()); }),
              "Unexpected request: GetGameServers");
}

TEST(InProcessGateway, UnansweredCommandsAreSentAgain) {
    InProcess game;
    Await(game.manager.Auth({}));
    game.client.Disconnect();
    // The caller sees a failure at once, but the command stays in `unanswered` for a later resend.
    EXPECT_TRUE(game.client.Player.ExecuteCommand(Earn(5)).IsFaulted());

    Await(game.client.Connect());
    // Resending needs the connection made above. A balance of 0 would mean that the command was
    // lost, and 10 that it ran twice.
    Await(game.client.Player.ResendHandlingCommands());
    EXPECT_TRUE(game.unanswered.All().empty());
    EXPECT_EQ(GoldOf(Await(game.manager.Get(true))), 5);
}

TEST(InProcessGateway, RequestsWaitOutTheirLag) {
    ManualClock clock;
    const ScopedClock scoped(clock);
    // Only connecting is instant here; requests keep the default lag of the transport.
    InProcess game({.ConnectionTime = {}});
    Await(game.client.Connect());
    game.gateway->AddToTimeSequence(DateTime(42));

    const auto time = game.client.Player.GetSystemDateTime();
    clock.Advance(TimeSpan::FromMilliseconds(99));
    EXPECT_FALSE(time.IsCompleted());
    // The clock now stands at 99 + 501 = 600 ms, by which the default lag must be over, though it
    // was not at 99 ms.
    clock.Advance(TimeSpan::FromMilliseconds(501));
    EXPECT_EQ(Await(time), DateTime(42));
}

TEST(InProcessGateway, RequestsOfManyThreadsAreAnsweredOneAtATime) {
    InProcess game;
    Await(game.manager.Auth({}));
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int command = 0; command < 200; ++command) {
                game.gateway->Send<ExecuteCommandRpc>(MakeCommandRequest(Earn(1), {}, JsonSerializer::Instance()));
            }
        });
    }
    // Destroying a `std::jthread` joins it, so all 4 * 200 commands of 1 gold are sent before the
    // balance is read.
    threads.clear();
    EXPECT_EQ(GoldOf(Await(game.manager.Get(true))), 800);
}

TEST(InProcessGateway, ALoginThatFindsNoOneOrSeveralFailsWithTheirOwnErrors) {
    using Response = AuthorizeRpc::Response;
    const struct {
        Response answer;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {Response{}, ErrorCode::PlayerNotFound, "Player not found."},
        {Response{.Ambiguous = AuthorizeRpc::AmbiguousResponse()}, ErrorCode::AuthAmbiguousPlayers,
         "Ambiguous players were found."},
        {Response{.Authorized = TestKitGatewayTransportOptions::AuthResponseFor(PlayerId("p")).Authorized,
                  .Ambiguous = AuthorizeRpc::AmbiguousResponse()},
         ErrorCode::InternalError, "Unexpected authorization result."},
    };
    for (const auto& [answer, code, message] : cases) {
        SCOPED_TRACE(message);
        InProcess game({.ConnectionTime = {}, .LagTime = {}, .AuthResponse = answer});
        try {
            Await(game.manager.Auth({GoogleAuthFactor("account")}));
            ADD_FAILURE() << "logged in";
        } catch (const MetaEngineException& error) {
            EXPECT_EQ(error.ErrorCode(), code);
            EXPECT_EQ(error.Message(), message);
            // Only the ambiguous answer has an exception class of its own; the cast must fail for
            // the other two.
            EXPECT_EQ(code == ErrorCode::AuthAmbiguousPlayers,
                      dynamic_cast<const AuthAmbiguousPlayersException*>(&error) != nullptr);
        }
        // A failed login must leave no authorization that a reconnect could use.
        EXPECT_THROW(Await(game.manager.Reconnect()), MetaEngineException);
    }
}

TEST(InProcessGateway, ARepeatedCreationGivesTheSameLobbyAndAnyOtherFails) {
    InProcess game;
    Await(game.manager.Auth({}));
    LobbyApi& lobbies = game.client.Lobby;
    EXPECT_TRUE(ErrorCompanion::IsErrorOf(lobbies.Join(LobbyId("any"), {}).Error(), ErrorCode::LobbyNotFound));

    const Bundle data(BundleSnapshot{{"mode", "tdm"}});
    const auto lobby = Await(lobbies.Create(data, {}, 5));
    EXPECT_EQ(Await(lobbies.Create(data, {}, 5)).Value.Id, lobby.Value.Id);
    EXPECT_THROW(Await(lobbies.Create({}, {}, 5)), InvalidOperationException);
    // The caller already holds this version, so nothing is returned.
    EXPECT_FALSE(Await(lobbies.GetLobby(lobby.Value.Id, lobby.Version)));
    EXPECT_EQ(game.log.TakeErrors("lobby_id="), 2);
}

} // namespace
} // namespace Qel::Meta::Engine
