/*
 * Runs small behaviour trees, written as text, on a sentry robot and checks how their tasks judge
 * the world around it. A tree is planted on the robot's view, and its tasks share one Target
 * variable. The outcome shows in the status of a tick and in the sentry's input and aim
 * components. What the sentry sees is set by hand through See, and a tree is restarted after each
 * change unless the test means to go on with a running one.
 */
#include <gtest/gtest.h>

#include "client/support/firing_range.h"
#include "platform/behaviour/behaviour_tree.h"
#include "shared/bots/visibility_components.h"
#include "shared/entities/twins.h"
#include "shared/input/input_components.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A tree on a robot, which has a team-mate ahead of it and an enemy to its right.
struct ViewTasks : testing::Test, FiringRange {
    ViewTasks() { sentry.AddVisibilityTracker({}); }

    BehaviourTree& Plant(const std::string& tasks) {
        const std::string path = content.Add("Sentry", "components:\n- BehaviourTree:\n    manual: true\n"
                                                       "    variables: {Target: }\n"
                                                       "    root: {type: Sequence, children: [" +
                                                           tasks + "]}");
        return assets.Instantiate(path, &ViewOf(sentry)).Get<BehaviourTree>();
    }

    static SceneObject& ViewOf(const ClientEntity& robot) { return robot.view().Controller->Transform(); }
    static Ref<SceneObject>& TargetOf(BehaviourTree& tree) { return tree.Variables().Get<Ref<SceneObject>>("Target"); }

    void See(const ClientEntity& robot) {
        // One visible pivot is enough for the tasks to count a robot as seen.
        sentry.visibilityTracker().visibleEntities[IdOf(robot)][0] = robot.visibilityMember().view->Pivots()[0];
    }

    static TaskStatus Again(BehaviourTree& tree) {
        tree.Restart();
        return tree.Tick();
    }

    ClientEntity& sentry = Spawn(Player, {0, 0, 0});
    ClientEntity& mate = Spawn(Ally, {0, 0, 35});
    ClientEntity& enemy = Spawn(Enemy, {30, 0, 0});
};

TEST_F(ViewTasks, ASentryPicksAnEnemyThatItSeesAndFiresOnceItsTowerHasTurned) {
    BehaviourTree& tree = Plant(R"({type: EnemySeek, target: {var: Target}, seekRadius: 40},
        {type: CheckTowerRotation, target: {var: Target}, tower: "@", maxAngle: 10},
        {type: Fire, target: {var: Target}, fireState: true})");
    See(mate);
    // The mate is seen and, at 35, within the radius of 40, so only its side rules it out.
    EXPECT_EQ(Again(tree), TaskStatus::Failure);

    See(enemy);
    EXPECT_EQ(Again(tree), TaskStatus::Running);
    EXPECT_EQ(TargetOf(tree).Get(), &ViewOf(enemy));
    EXPECT_FALSE(sentry.hasInput() && sentry.input().TriggerPressed);
    // The enemy stands at 90 degrees to the right. From 0 the tower is too far off and the task
    // keeps running; at 85 it is 5 degrees off, within the 10 allowed.
    tree.Object().SetEulerAngles({0, 85, 0});
    // A plain tick, without a restart, goes on from the rotation check that was still running.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_TRUE(sentry.input().TriggerPressed);
    EXPECT_EQ(sentry.aimTarget().id, IdOf(enemy));

    sentry.visibilityTracker().visibleEntities.clear();
    EXPECT_EQ(Again(tree), TaskStatus::Failure);
    EXPECT_FALSE(TargetOf(tree));
}

TEST_F(ViewTasks, ATargetCountsWhileItIsSeenInRangeAndAlive) {
    BehaviourTree& tree = Plant(R"({type: CheckLineOfSight, target: {var: Target}},
        {type: WithinRange, target: {var: Target}, seekRadius: 30}, {type: CheckAlive, target: {var: Target}},
        {type: Fire, target: {var: Target}, fireState: false})");
    EXPECT_EQ(Again(tree), TaskStatus::Failure) << "no target";
    TargetOf(tree) = ViewOf(enemy);
    // The distance is exactly 30 and so within range, as the success further down shows; here only
    // sight is lacking.
    EXPECT_EQ(Again(tree), TaskStatus::Failure) << "unseen";

    See(enemy);
    // The trigger is held first, so that letting it go is a change the test can see.
    HoldTrigger(sentry);
    EXPECT_EQ(Again(tree), TaskStatus::Success);
    EXPECT_FALSE(sentry.input().TriggerPressed);

    FindTwin(enemy, contexts)->ReplaceHealth({0});
    EXPECT_EQ(Again(tree), TaskStatus::Failure) << "dead";
    See(mate);
    TargetOf(tree) = ViewOf(mate);
    EXPECT_EQ(Again(tree), TaskStatus::Failure) << "too far";
}

} // namespace
} // namespace Qel::Lumo::Client
