/*
 * Scenarios are built here as scene objects carrying journal processes, played through
 * ScenarioExecutor, and judged by the order of lines in the journal. A test first adds objects
 * below the root, then ScenarioGenerator turns the finished tree into steps, and only then is an
 * executor created. The processes of a test write into one journal, which Play empties after each
 * frame, so an expectation shows both the order within a frame and the frame in which something
 * ran.
 */
#include <gmock/gmock.h>

#include "ecs_world/contexts.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/scenario.h"
#include "shared/bots/scenario_processes.h"

namespace Qel::Lumo::Shared {
namespace {

using testing::ElementsAre;
using enum ScenarioProcessResolution;

constexpr float FrameSeconds = 0.3F;

/// Writes what it is asked into a shared journal, and finishes on its `lasts`th run; never when that is 0.
class JournalProcess final : public ScenarioProcess {
public:
    JournalProcess(std::vector<std::string>& journal, int lasts) : _journal(journal), _lasts(lasts) {}

    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {
        _journal.push_back("init " + Object().Name());
        // Resetting the count lets a looped process finish again. Without it, a process lasting 1
        // run would reach 2 on its second pass and never match.
        _runs = 0;
    }
    ScenarioProcessResolution Execute(Scenario&, Contexts&, RukActorId, float) override {
        _journal.push_back(Object().Name());
        // The count is raised before the comparison, so it starts at 1 and a `lasts` of 0 is never
        // met.
        return ++_runs == _lasts ? Finished : Continue;
    }

private:
    std::vector<std::string>& _journal;
    int _lasts;
    int _runs = 0;
};

/// A scenario built in a scene, as content would have it, and played a frame at a time.
class ScenarioRuntime : public testing::Test {
protected:
    // Without a parent the object goes directly under the root and so becomes a step of its own.
    SceneObject& Process(std::string name, int lasts, SceneObject* parent = nullptr) {
        SceneObject& object = (parent != nullptr ? *parent : *root).AddChild(std::move(name));
        object.Add<JournalProcess>(journal, lasts);
        return object;
    }

    /// The frames until the scenario stops, each with the journal's lines of that frame.
    std::vector<std::vector<std::string>> Play(int maxFrames = 20) {
        // Steps are read from the tree as it stands now, so objects must be added before Play is
        // called.
        scenario.steps = ScenarioGenerator::GetStepsFrom(*root);
        ScenarioExecutor executor(scenario, *config, RukActorId(7));
        std::vector<std::vector<std::string>> frames;
        // The limit ends scenarios whose master never finishes. The call that returns false adds
        // no frame to the result.
        for (int frame = 0; frame < maxFrames && executor.Execute(contexts, FrameSeconds); ++frame) {
            frames.push_back(std::exchange(journal, {}));
        }
        return frames;
    }

    SceneWorld world;
    Contexts contexts;
    std::shared_ptr<const Model::LumoGameConfig> config = Testing::ShippedConfig();
    SceneObject* root = &world.Create("Actor");
    Scenario& scenario = root->Add<Scenario>();
    std::vector<std::string> journal;
};

// Priority 0 puts First ahead of the master, while Slow, with no order given, comes after it. Slow
// never finishes, yet the step ends on Walk's second run, so the master alone decides.
TEST_F(ScenarioRuntime, TopObjectsAreStepsAndWhatLiesBelowThemRunsBeside) {
    SceneObject& walk = Process("Walk", 2);
    Process("Slow", 0, &walk);
    Process("First", 0, &walk).Add<ScenarioExecutionOrder>().priority = 0;
    Process("Wave", 1);

    // The master's name carries the running mark while its step runs.
    EXPECT_THAT(Play(),
                ElementsAre(ElementsAre("init First", "init [A] Walk", "init Slow", "First", "[A] Walk", "Slow"),
                            // The master finishes, and what is ordered after it does not run.
                            ElementsAre("First", "[A] Walk"),
                            // The next step starts a frame later.
                            ElementsAre("init [A] Wave", "[A] Wave")));
    EXPECT_FALSE(scenario.currentStepIndex.HasValue());
}

TEST_F(ScenarioRuntime, MarksTheMasterOfTheRunningStepByItsName) {
    SceneObject& walk = Process("Walk", 2);
    scenario.steps = ScenarioGenerator::GetStepsFrom(*root);
    ScenarioExecutor executor(scenario, *config, RukActorId(7));
    // The constructor already selects step 0, before any Execute.
    EXPECT_EQ(scenario.currentStepIndex, Maybe<int>(0));

    ASSERT_TRUE(executor.Execute(contexts, FrameSeconds));
    EXPECT_EQ(walk.Name(), "[A] Walk");
    ASSERT_TRUE(executor.Execute(contexts, FrameSeconds));
    EXPECT_EQ(walk.Name(), "Walk");
    EXPECT_FALSE(executor.Execute(contexts, FrameSeconds));
}

TEST_F(ScenarioRuntime, AScenarioWithoutStepsEndsAtOnce) {
    EXPECT_TRUE(Play().empty());
}

// One and Two belong to the nested sub-process, so Outer's slaves are just Nested and Beside. Each
// call plays one step, and a third call is needed to report Finished.
TEST_F(ScenarioRuntime, ASubProcessPlaysItsOwnStepsAndFinishesTheCallAfterTheLast) {
    SceneObject& outer = Process("Outer", 0);
    SceneObject& nested = outer.AddChild("Nested");
    auto& sub = nested.Add<ScenarioSubProcess>();
    Process("One", 1, &nested);
    Process("Two", 1, &nested);
    Process("Beside", 0, &outer);
    scenario.steps = ScenarioGenerator::GetStepsFrom(*root);
    ASSERT_EQ(scenario.steps.size(), 1U);
    ASSERT_EQ(scenario.steps[0].slaves.size(), 2U);
    ASSERT_EQ(sub.steps.size(), 2U);

    sub.Init(scenario, contexts, *config, RukActorId(7));
    std::vector<ScenarioProcessResolution> answers;
    for (int call = 0; call < 3; ++call) {
        answers.push_back(sub.Execute(scenario, contexts, RukActorId(7), FrameSeconds));
    }
    EXPECT_THAT(answers, ElementsAre(Continue, Continue, Finished));
    EXPECT_THAT(journal, ElementsAre("init One", "One", "init Two", "Two"));
}

// Again finishes in frame 1, the restart marker takes frame 2, and frame 3 initializes Again anew.
// Outer never finishes, hence the limit of 4 frames.
TEST_F(ScenarioRuntime, ARestartMarkerLoopsItsSubProcess) {
    SceneObject& outer = Process("Outer", 0);
    SceneObject& loop = outer.AddChild("Loop");
    loop.Add<ScenarioSubProcess>();
    Process("Again", 1, &loop);
    loop.AddChild("Restart").Add<ScenarioRestartSubProcess>();

    EXPECT_THAT(Play(4),
                ElementsAre(ElementsAre("init [A] Outer", "[A] Outer", "init Again", "Again"), ElementsAre("[A] Outer"),
                            ElementsAre("[A] Outer", "init Again", "Again"), ElementsAre("[A] Outer")));
}

// Three frames add up to 0.9 s, short of 1 s. The fourth brings 1.2 s and ends the wait.
TEST_F(ScenarioRuntime, WaitingForTimeCountsTheFrames) {
    root->AddChild("Wait").Add<ScenarioWaitTimeProcess>().waitSeconds = 1;
    EXPECT_EQ(Play().size(), 4U);
}

} // namespace
} // namespace Qel::Lumo::Shared
