/*
 * Runs behaviour trees written as text and compares what their tasks did, tick by tick, with an
 * expected trace. The small tasks write into the variables of the tree that runs them, so a trace
 * shows both the order of the work and which tree did it. The fixture registers the task types
 * under the names the texts use, plants trees that are ticked by hand, and empties the trace after
 * each tick. Copies of trees are ticked in turn to show that they share neither progress nor
 * variables.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

/// Writes its name in the variable "Trace" at each tick, and a full stop when it ends.
struct Act final : TreeTask {
    std::string name;
    int ticks = 1;
    TaskStatus result = TaskStatus::Success;
    // Set anew from `ticks` at each start, so that a repeated task runs its full length again.
    int left = 0;

    void Describe(Fields& fields) override {
        fields("name", name);
        fields("ticks", ticks);
        fields("result", result);
    }
    std::string& Trace() const { return Tree().Variables().Get<std::string>("Trace"); }
    void OnStart() override { left = ticks; }
    TaskStatus OnUpdate() override {
        Trace() += name;
        // With ticks at 2 the first update leaves 1 and returns Running; the second leaves 0 and
        // returns the result.
        return --left > 0 ? TaskStatus::Running : result;
    }
    void OnEnd() override { Trace() += '.'; }
};

// Succeeds while its flag is true. Bound with {var: Alarm}, the flag is read from the tree at each
// update and so follows later changes.
struct Holds final : TreeCondition {
    TreeVariable<bool> flag;

    void Describe(Fields& fields) override { fields("flag", flag); }
    TaskStatus OnUpdate() override { return SuccessIf(flag.Value()); }
};

/// Tells the tree which object of it the task names.
struct Points final : TreeTask {
    Ref<SceneObject> at;

    // Naming the field here is what lets '@Post' be resolved, and be pointed at the copy's own
    // object when a tree is copied.
    void Describe(Fields& fields) override { fields("at", at); }
    TaskStatus OnUpdate() override {
        Tree().Variables().Set("Seen", at.Get());
        return TaskStatus::Success;
    }
};

struct Trees : testing::Test, Testing::TestWorld {
    Trees() {
        assets.Types().Add<Act>("Act");
        assets.Types().Add<Holds>("Holds");
        assets.Types().Add<Points>("Points");
    }

    BehaviourTree& Plant(std::string_view root) {
        // Format turns the doubled braces into single ones and fills in only {0}. Trace is
        // declared here because the tasks append to it.
        return Spawn(Format("BehaviourTree: {{manual: true, variables: {{Trace: '', Alarm: false}}, root: {0}}}", root))
            .Get<BehaviourTree>();
    }

    static std::string Tick(BehaviourTree& tree) {
        tree.Tick();
        // Takes the text and leaves an empty string, so each call returns the work of one tick
        // alone.
        return std::exchange(tree.Variables().Get<std::string>("Trace"), {});
    }
};

TEST_F(Trees, CompositesRunTheirChildrenAndEndEachOnce) {
    const std::string children = "children: [{type: Act, name: a, ticks: 2}, {type: Act, name: b, ticks: 3, result: "
                                 "Failure}, {type: Act, name: c, ticks: 4}]";
    // In the sequence, b starts in the tick in which a succeeds, hence "a.b", and its failure in
    // the fourth tick ends the tree before c starts. In the parallel, b's failure in the third
    // tick ends c without another update: one stop is b's, the other c's. The repeater runs its
    // child once per tick.
    const std::tuple<std::string, const char*, TaskStatus> cases[] = {
        {"Sequence, " + children, "a|a.b|b|b.|", TaskStatus::Failure},
        {"Selector, " + children, "a|a.|", TaskStatus::Success},
        {"Parallel, " + children, "abc|a.bc|b..|", TaskStatus::Failure},
        {"ParallelSelector, " + children, "abc|a...|", TaskStatus::Success},
        {"Repeater, count: 3, child: {type: Act, name: a}", "a.|a.|a.|", TaskStatus::Success},
        {"ForceSuccess, child: {type: Inverter, child: {type: Act, name: a, ticks: 2}}", "a|a.|", TaskStatus::Success},
    };
    for (const auto& [root, expected, result] : cases) {
        BehaviourTree& tree = Plant("{type: " + root + "}");
        std::string trace;
        // A tree counts as running before its first tick, so the loop is entered. The length limit
        // stops a tree that would never end; every expected trace is far shorter.
        while (tree.Status() == TaskStatus::Running && trace.size() < 50) {
            trace += Tick(tree) + '|';
        }
        EXPECT_EQ(trace, expected) << root;
        EXPECT_EQ(tree.Status(), result) << root;
    }
}

TEST_F(Trees, AReactiveSelectorDropsItsWorkWhenAnEarlierGuardOpens) {
    BehaviourTree& tree =
        Plant("{type: Selector, reactive: true, children: ["
              "{type: Sequence, children: [{type: Holds, flag: {var: Alarm}}, {type: Act, name: flee, ticks: 9}]},"
              "{type: Act, name: patrol, ticks: 9}]}");
    // Copied before the alarm is set, so the twin's own Alarm stays false.
    BehaviourTree& twin = world.Instantiate(tree.Object()).Get<BehaviourTree>();
    EXPECT_EQ(Tick(tree), "patrol");
    tree.Variables().Set("Alarm", true);
    // The leading stop is patrol's: it is ended before flee gets its first update.
    EXPECT_EQ(Tick(tree), ".flee");
    EXPECT_EQ(Tick(twin), "patrol") << "a copy has variables of its own";
}

// A copy takes the tasks by their copy constructors unless one of them names an object, which only a walk of their
// fields points into the copy.
TEST_F(Trees, EachCopyOfATemplateRunsTasksOfItsOwnThatNameItsOwnObjects) {
    Write("Guard", "BehaviourTree: {manual: true, variables: {Trace: ''}, root: {type: Sequence, children: "
                   "[{type: Act, name: a, ticks: 2}, {type: Points, at: '@Post'}]}}\n"
                   "children: [{name: Post}]");
    SceneObject& first = assets.Instantiate("Guard");
    SceneObject& second = assets.Instantiate("Guard");
    BehaviourTree& tree = first.Get<BehaviourTree>();
    EXPECT_EQ(Tick(tree), "a");
    // With a shared countdown this would be a's second update, and the trace would not be a bare
    // "a".
    EXPECT_EQ(Tick(second.Get<BehaviourTree>()), "a") << "the first copy's task is not the second's";
    EXPECT_EQ(Tick(tree), "a.");
    EXPECT_EQ(tree.Variables().Get<SceneObject*>("Seen"), first.FindDescendant("Post"));
    // Keeps the comparison above from passing with null on both sides.
    EXPECT_NE(first.FindDescendant("Post"), nullptr);

    BehaviourTree& plain = Plant("{type: Sequence, children: [{type: Act, name: a, ticks: 2}, {type: Act, name: b}]}");
    BehaviourTree& twin = world.Instantiate(plain.Object()).Get<BehaviourTree>();
    EXPECT_EQ(Tick(plain), "a");
    EXPECT_EQ(Tick(twin), "a");
    // The twin finishes while the plain tree is still within a, which must then go on from its own
    // first tick.
    EXPECT_EQ(Tick(twin), "a.b.");
    EXPECT_EQ(Tick(plain), "a.b.");
}

} // namespace
} // namespace Qel::Platform
