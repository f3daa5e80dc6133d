/*
 * Exercises player sessions of a server over in-memory repositories: creation, hooks, commands,
 * races and configuration versions. The fixture publishes one configuration, and each test opens a
 * session by player id and sends it commands as the game client. A second server over the same
 * repositories stands for another process that works on the same player. Stored versions and gold
 * balances show which operations were kept.
 */
#include "meta_engine/server/meta_server.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

constexpr auto Client = OperationSource::GameClient;

struct Session : testing::Test {
    // The body runs after the server member is built, so the server starts with empty
    // repositories, and version 1 of the configuration is there before a test opens a session.
    Session() { repositories.GameConfigs->Publish({TestConfig()}, "test"); }

    static CommandResult Execute(PlayerSession& session, const AnyCommand& command,
                                 const TransactionId& transactionId = TransactionId::Generate()) {
        return session.ExecuteCommand(Client, transactionId, command);
    }

    LogGuard log;
    const PlayerId id{"p1"};
    // The server shares this object, which lets a test register handlers and hooks after the
    // server was built.
    std::shared_ptr<MetaRules> rules = TestRules();
    MetaRepositories repositories = MakeInMemoryRepositories();
    MetaServer server{rules, repositories};
};

TEST_F(Session, APlayerIsCreatedOnceAndHooksRunInTheirOrder) {
    std::string calls;
    // The parameter pack lets one lambda serve both as a command handler, which also gets the
    // command, and as a hook, which gets only the context.
    const auto note = [&](const char* name) { return [&calls, name](Context&, const auto&...) { calls += name; }; };
    rules->Commands.RegisterCommand<InitializePlayerCommand>(note("init "));
    rules->Hooks.RegisterHook("After", HookStage::AfterOperation, 0, note("after|"));
    // Registered before "Early" but with the higher order, 5 against -1, so that the order of
    // registration can't pass for the right one.
    rules->Hooks.RegisterHook("Late", HookStage::BeforeOperation, 5, note("late "));
    rules->Hooks.RegisterHook("Early", HookStage::BeforeOperation, -1, note("early "));
    rules->Hooks.RegisterHook("Created", HookStage::PlayerCreation, 0, note("created "));
    PlayerSession& session = server.Session(id);
    EXPECT_EQ(ThrownMessage([&] { return Execute(session, Earn(1)); }),
              "An attempt to execute a command before the player was created");

    const auto created = session.GetPlayer(Client);
    EXPECT_THAT(created.Value.Name(), testing::MatchesRegex("Player [A-Z0-9]{5}"));
    EXPECT_EQ(repositories.Players->FindPlayerIdByName(created.Value.Name()), id);
    EXPECT_EQ(session.GetTransaction(TransactionId("init")).PlayerVersion, Version(1));
    EXPECT_EQ(session.GetPlayer(Client).Version, Version(1));
    // Creation runs no hooks of the stage before an operation; those appear only in the second
    // group. The refused command at the start left no trace.
    EXPECT_EQ(calls, "init created after|early late after|");

    session.WipeProgress();
    EXPECT_FALSE(session.IsExistPlayer());
    // After the wipe this read creates the player anew, so the version starts at 1 again.
    EXPECT_EQ(session.GetPlayer(Client).Version, Version(1));
}

TEST_F(Session, OnlyCommandsThatChangeSomethingAndSucceedAreStoredAndOnlyOnce) {
    PlayerSession& session = server.Session(id);
    session.GetPlayer(Client);
    const TransactionId repeated("t1");

    // A failed transaction is not stored, so its id stays free and "t1" can succeed below.
    EXPECT_EQ(ThrownMessage([&] { return Execute(session, Earn(100, true), repeated); }), "Told to fail");
    EXPECT_EQ(Execute(session, Earn(0)).PlayerVersion, Version(1));
    EXPECT_EQ(Execute(session, Earn(5), repeated).PlayerVersion, Version(2));
    // The second run of "t1" returns the stored result with its one event. The balance stays 5,
    // where a real second run would make it 10.
    EXPECT_EQ(Execute(session, Earn(5), repeated).Events.size(), 1U);
    EXPECT_EQ(GoldOf(session.GetPlayer(Client).Value), 5);
    EXPECT_EQ(ThrownMessage([&] { return session.GetTransaction(TransactionId("t2")); }), "Transaction does not exist");
}

TEST_F(Session, TheLoserOfARaceReadsTheWinnersPlayer) {
    PlayerSession& winner = server.Session(id);
    winner.GetPlayer(Client);
    MetaServer otherServer(rules, repositories);
    // Opened before the winner's command, so this session holds version 1 while the winner goes on
    // to store version 2.
    PlayerSession& loser = otherServer.Session(id);

    Execute(winner, Earn(5));
    EXPECT_THROW(Execute(loser, Earn(1)), PersistenceConcurrencyException);
    EXPECT_EQ(log.TakeErrors("Player with specified version was stored early (player_id=p1,player_version=2"), 1);
    // The conflict made the loser read the stored player again: 5 from the winner and 2 from here
    // give 7, and the failed 1 is gone.
    Execute(loser, Earn(2));
    EXPECT_EQ(GoldOf(loser.GetPlayer(Client).Value), 7);
}

TEST_F(Session, ANewConfigurationIsFollowedOnlyIfAskedForAndAnOlderOneIsRefused) {
    MetaServer eager(rules, repositories, {.InvalidateGameConfig = true});
    const PlayerId eagerId("p2");
    server.Session(id).GetPlayer(Client);
    eager.Session(eagerId).GetPlayer(Client);
    repositories.GameConfigs->Publish({TestConfig(4)}, "test");

    EXPECT_EQ(Execute(server.Session(id), Earn(1)).GameConfigVersion, Version(1));
    // This ties player p2 to configuration 2, which the refusal below depends on.
    EXPECT_EQ(Execute(eager.Session(eagerId), Earn(1)).GameConfigVersion, Version(2));

    MetaRepositories outdated = MakeInMemoryRepositories();
    // Shares the players but has its own configurations, of which there is only version 1, so p2
    // comes from a newer one than this server knows.
    outdated.Players = repositories.Players;
    outdated.GameConfigs->Publish({TestConfig()}, "test");
    EXPECT_THAT(ThrownMessage([&] { MetaServer(rules, outdated).Session(eagerId); }),
                testing::EndsWith("(player_id=p2,player_config_version=2,actual_config_version=1)"));
}

TEST_F(Session, TheScriptEngineGoesBackToItsPoolAfterAFailure) {
    struct EmptyContext : IScriptContext {
        void Expose(IScriptBindings&) override {}
    };
    rules->Hooks.RegisterHook("Script", HookStage::AfterOperation, 0, [](Context& context) {
        EmptyContext empty;
        context.ScriptEngine.EvalExpressionAsBool(ScriptDescriptor("true"), empty);
    });
    // The second attempt must end in the same error as the first, so a failure may leave nothing
    // behind that changes the next operation.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ThrownMessage([&] { return server.Session(id).GetPlayer(Client); }),
                  "Script engine isn't configured");
    }
}

} // namespace
} // namespace Qel::Meta::Engine
