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

} // namespace
} // namespace Qel::Lumo::Client
