#include "backend/support/hostile_peers.h"
#include "client/online/online_match.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"
#include "shared/netcode/join_messages.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

/// Two players of the game on a host, who both play a whole battle.
struct HostileMatch : OnlineMatch {
    HostileMatch() {
        SetDuration("45s");
        SetPlayersHealth(100);
        StartHost();
    }
};

// A player who loses would rather the battle did not count: the battle's report is stored under ids that the player
// learns when joining, and which a client could try to take first.
TEST_F(HostileMatch, ABattleCountsForEveryPlayerWhateverTheyRanUnderItsIds) {
    std::string gameId;
    tap.emplace(host->BattlePort()).watch = [&gameId](const INetworkMessage& message) {
        if (const auto* joined = message.As<JoinResponse>(); joined != nullptr && joined->Success) {
            gameId = joined->Success->GameId;
        }
    };
    DrivenClient& ann = StartClient(host->BattlePort(), "ann");
    DrivenClient& bob = StartClient(tap->Port(), "bob");
    Testing::TcpPlayer bobElsewhere(host->GatewayPort(), "bob");
    ASSERT_TRUE(WaitUntil([&] { return !gameId.empty(); }));
    // The join counter's id is longer than a client's may be, and is refused; the others are taken.
    std::vector<std::string> refusals;
    for (const std::string& id : {gameId, gameId + "_early", Format("{0}_{1}", gameId, bobElsewhere.id)}) {
        refusals.push_back(Testing::ThrownMessage([&] {
            Testing::Await(bobElsewhere.manager.ExecuteCommand(Model::RateUsIncCommand{}, Engine::TransactionId(id)));
        }));
    }
    EXPECT_THAT(refusals, testing::ElementsAre("", "", "A transaction id is 1 to 64 printed ASCII characters"));

    ASSERT_TRUE(WaitUntil([&] { return ann.ExitCode() && bob.ExitCode(); }));
    for (DrivenClient* client : {&ann, &bob}) {
        client->Refresh();
        EXPECT_EQ(client->ExitCode(), 0) << "it has logged errors";
        EXPECT_TRUE(client->Report().At("finished").AsBool());
        EXPECT_GT(client->Report().At("experience_gained").AsInteger(), 0);
    }
    EXPECT_EQ(bobElsewhere.Player().BattlesCount(), 1);
    EXPECT_EQ(Testing::TcpPlayer(host->GatewayPort(), "ann").Player().BattlesCount(), 1);
}

} // namespace
} // namespace Qel::Lumo::Client
