#include "client/battle/hud/messages/game_messages.h"
#include "client/lobby/guidance/meta_tutorial.h"
#include "client/support/battle_screens.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

/// The tutorial's trees may guide a player through a battle's results: they start with the results, and go with the
/// battle.
class ResultsWithTutorial : public BattleScreens {
protected:
    bool HasTree() { return World().FindObject("FeatureTutorialBehaviourTree" + std::string(CloneSuffix)) != nullptr; }
};

TEST_F(ResultsWithTutorial, StartWithTheResultsAndEndWithTheBattle) {
    Enter();
    StartBattle();
    Deploy();
    RunFor(1);
    EXPECT_FALSE(HasTree());
    EndMatch(Team::A);
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::EndMatchTitleScreen); }, 5));
    EXPECT_FALSE(HasTree());
    ASSERT_TRUE(RunUntil(
        [this] { return Shows(GuiMap::MatchResultsScreen) && !Shows(GuiMap::MatchResultsScreen, "Blocker"); }, 30));
    ASSERT_TRUE(RunUntil([this] { return HasTree(); }, 5));
    EXPECT_NE(Service<MetaTutorialBehaviourFactory>().Find(TutorialBehaviorsTrees::FeatureTutorialBehaviourTreePath),
              nullptr);

    // The next battle brings its own tutorial, which waits for its results in turn.
    EnterNext();
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::SpawnScreen); }));
    EXPECT_FALSE(HasTree());
    EXPECT_EQ(Service<MetaTutorialBehaviourFactory>().Find(TutorialBehaviorsTrees::FeatureTutorialBehaviourTreePath),
              nullptr);
}

// A player quicker than the prompts sees the one for where they are, not those they have left behind.
TEST(TutorialPrompts, ANewOneTakesThePlaceOfThoseStillWaiting) {
    ModelsComponentContainer screen;
    ModelComponentDictionaryComponentsContainer& list = screen.Container("importantMessages");
    ImportantMessagesProcessor messages(list);
    const auto shown = [&list] {
        std::vector<std::string> texts;
        for (const std::string& key : list.Model.Keys()) {
            texts.push_back(list.Model[key]->Get<ModelComponentText>("message").Text.Value().GetOrElse(""));
        }
        return texts;
    };
    const auto finishShown = [&list, &messages] {
        for (const std::string& key : list.Model.Keys()) {
            list.Model[key]->Get<ModelComponentBool>("completeEvent").Value.Set(true);
        }
        messages.Execute();
        messages.Execute();
    };

    messages.Add("Welcome", "view");
    messages.Add("Look around", "view");
    messages.Execute();
    messages.Supersede("Walk", "view");
    EXPECT_EQ(shown(), std::vector<std::string>{"Welcome"});
    finishShown();
    EXPECT_EQ(shown(), std::vector<std::string>{"Walk"});
    finishShown();
    EXPECT_TRUE(shown().empty());
    // With nothing shown or waiting, it is simply next.
    messages.Supersede("Fight", "view");
    messages.Execute();
    EXPECT_EQ(shown(), std::vector<std::string>{"Fight"});
}

} // namespace
} // namespace Qel::Lumo::Client
