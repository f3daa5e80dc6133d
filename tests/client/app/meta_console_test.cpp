/*
 * Types developer commands into the console of a game that stands in the lobby's main screen, and
 * checks their effect on the player, the next battle and the tutorials. Type demands an empty
 * reply from the console, and the effects are then read from the game's services and world. Where
 * a command changes the player's state over time, the test lets the game run on before it looks.
 */
#include "client/lobby/hangar/tokens_info.h"
#include "client/meta/match_making_service.h"
#include "client/meta/player_queries.h"
#include "client/screens/meta_tutorial.h"
#include "client/support/running_game.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "platform/services/console_commands.h"

namespace Qel::Lumo::Client {
namespace {

class MetaConsole : public RunningGame {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    }

    void Type(std::string_view line) { EXPECT_EQ(World().Get<ConsoleCommands>().Execute(line), "") << line; }

    /// The ids of the player's quests in that state. Those that only a subscription pays are left out.
    std::vector<std::string> QuestsIn(Model::QuestState state) {
        std::vector<std::string> ids;
        for (const Model::PlayerQuest& quest : Facade().PlayerState().QuestsManager.Quests().All()) {
            if (quest.State() == state && !quest.Description().SubscriptionRequired) {
                ids.push_back(quest.Id());
            }
        }
        return ids;
    }
};

TEST_F(MetaConsole, GrantsCurrency) {
    const int soft = Facade().Wallet().Get(Model::Currencies::Soft);
    Type("Meta.GrantCurrency soft 500");
    // The grant arrives some frames later, so the wallet is watched until it shows the old amount
    // plus 500.
    ASSERT_TRUE(RunUntil([&] { return Facade().Wallet().Get(Model::Currencies::Soft) == soft + 500; }));
}

// Each quest is claimed as it is once completed, not as the walk found it.
TEST_F(MetaConsole, CompletesAndClaimsEveryOpenQuest) {
    const std::vector<std::string> active = QuestsIn(Model::QuestState::Active);
    ASSERT_FALSE(active.empty());
    Type("Meta.CompleteAndClaimAllQuests");
    // The repeating ones start again once claimed, and the first ones of a chain give way to the next.
    RunFor(20);
    // Completed quests must not be left unclaimed. Comparing with an empty list makes a failure
    // print the ids that remain.
    EXPECT_EQ(QuestsIn(Model::QuestState::CanCollect), std::vector<std::string>{});
    // Whole-number division: with 7 active quests at the start, 3 collected ones are enough.
    EXPECT_GE(QuestsIn(Model::QuestState::Collected).size(), active.size() / 2);
}

TEST_F(MetaConsole, ChoosesTheNextBattlesMapAndOnlyAModeThatExists) {
    Type("Meta.SetMap Suburb");
    Type("Meta.SetGameMode tdm");
    // The console still replies with an empty text; the bad mode shows up in the log, and the
    // earlier "tdm" stays.
    Type("Meta.SetGameMode chess");
    EXPECT_EQ(log.TakeErrors("Unknown game mode: chess"), 1);
    const auto& cheat = World().Get<MatchMakingServiceCheat>();
    EXPECT_EQ(cheat.Map, "Suburb");
    EXPECT_EQ(cheat.GameMode, "tdm");
    // Without a name the command clears the map chosen above.
    Type("Meta.SetMap");
    EXPECT_EQ(cheat.Map, "");
}

TEST_F(MetaConsole, CompletesTheMetaTutorialAndTheFactionsFeatureTutorial) {
    auto& tutorial = Service<IMetaTutorialController>();
    // Must be false beforehand, or the check after the command would prove nothing.
    EXPECT_FALSE(tutorial.IsFeatureTutorialStepCompleted("ft_s1_change_faction"));
    Type("Meta.FinishFeatureTutor");
    EXPECT_TRUE(tutorial.IsFeatureTutorialStepCompleted("ft_s1_change_faction"));
    EXPECT_EQ(analytics->Values("feature_tutorial", "step"), std::vector<std::string>{"ft_s1_change_faction"});
    Type("Meta.FinishMetaTutor");
    EXPECT_TRUE(tutorial.IsCompleted());
    // Once the tutorial as a whole is complete, even a step with an arbitrary name counts as done.
    EXPECT_TRUE(tutorial.IsStepCompleted("any_step"));
}

TEST_F(MetaConsole, OpensTheTokensPopUpOutOfTurn) {
    Type("Show.TokensInfo");
    // No frame runs in between, so the command has to open the pop-up at once.
    EXPECT_TRUE(Service<TokensInfoViewService>().IsOpen());
}

} // namespace
} // namespace Qel::Lumo::Client
