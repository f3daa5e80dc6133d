#include <gmock/gmock.h>

#include "client/support/running_battle.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/scenario.h"
#include "shared/bots/scenario_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {
namespace {

using testing::IsSupersetOf;

/// The staged duel of `Scenarios/Duel`: two bots that the scenarios ask for, drop, walk and fire.
struct StagedBattle : RunningBattle {
    void SetUp() override {
        Enter({.map = "VezavidTerminal_TDM", .mode = "tdm", .hasBots = false, .scenario = "Duel"});
    }

    Scenario& Staged(std::string_view name) {
        for (Scenario* scenario : World().FindAll<Scenario>()) {
            if (scenario->playerName == name) {
                return *scenario;
            }
        }
        throw InvalidOperationException(Format("No scenario {0}", name));
    }

    bool IsFinished(const Scenario& scenario) { return scenario.entity && scenario.entity->scenario().isFinished; }

    /// The steps that ran for a frame or more, with the running mark on their masters, in the order they came. A step
    /// that finishes in the frame of its start is never seen.
    static void Track(const Scenario& scenario, std::vector<std::string>& seen) {
        if (!scenario.currentStepIndex) {
            return;
        }
        // A step that has just completed leaves its successor to start in the next frame.
        const std::string& name = scenario.steps.at(*scenario.currentStepIndex).master->Object().Name();
        if (name.starts_with(ScenarioExecutor::RunningPrefix) && (seen.empty() || seen.back() != name)) {
            seen.push_back(name);
        }
    }

    /// Where each step's name stands in the script.
    static std::vector<int> PlacesIn(const Scenario& scenario, const std::vector<std::string>& seen) {
        std::vector<int> places;
        for (const std::string& name : seen) {
            const auto step = std::ranges::find_if(scenario.steps, [&](const ScenarioStepBehaviour& candidate) {
                return name.ends_with(candidate.master->Object().Name());
            });
            places.push_back(static_cast<int>(step - scenario.steps.begin()));
        }
        return places;
    }
};

TEST_F(StagedBattle, PlaysEachScenarioStepByStepAndLeavesTheRobotsToTheBattle) {
    Scenario& blue = Staged("Blue");
    Scenario& red = Staged("Red");
    ASSERT_NE(World().FindObject(ScenarioUtils::ScenariosRootName), nullptr);

    std::vector<std::string> blueSteps;
    std::vector<std::string> redSteps;
    ASSERT_TRUE(RunUntil(
        [&] {
            Track(blue, blueSteps);
            Track(red, redSteps);
            return IsFinished(blue) && IsFinished(red);
        },
        60));

    // Dropping, walking and the timed fire last for frames; the log lines, the start and the turn may not.
    EXPECT_THAT(blueSteps, IsSupersetOf({"[A] Drop", "[A] Advance", "[A] Shoot"}));
    EXPECT_THAT(redSteps, IsSupersetOf({"[A] WaitBattle", "[A] Drop", "[A] Advance", "[A] Shoot"}));
    for (const auto& [scenario, seen] : {std::pair{&blue, &blueSteps}, std::pair{&red, &redSteps}}) {
        const std::vector<int> places = PlacesIn(*scenario, *seen);
        EXPECT_EQ(std::ranges::adjacent_find(places, std::greater_equal<>()), places.end())
            << "out of order: " << testing::PrintToString(places);
        EXPECT_LT(places.back(), std::ssize(scenario->steps));
    }
    EXPECT_FALSE(blue.currentStepIndex.HasValue());
    EXPECT_EQ(blue.steps.back().master->Object().Name(), "Done");
    EXPECT_TRUE(log.Contains("Blue stands down"));
    EXPECT_TRUE(log.Contains("Red stands down"));

    // Each bot joined under its own name and team, and its robot went where its script sent it.
    for (Scenario* scenario : {&blue, &red}) {
        const ServerEntity* actor = Ecs().server().FindActor(scenario->entity->scenario().actorId);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->playerName().name, scenario->playerName);
        EXPECT_EQ(actor->team().value, scenario->team == Scenario::Team::A ? Team::A : Team::B);
        ASSERT_TRUE(scenario->spawnedCharacterId.HasValue());
    }
    const ClientEntity* blueRobot = Ecs().client().FindEntity(*blue.spawnedCharacterId);
    ASSERT_NE(blueRobot, nullptr);
    EXPECT_GT(blueRobot->position().value.x, -12);
    EXPECT_TRUE(
        dynamic_cast<const ScenarioAiController*>(blueRobot->aiBehaviour().controller.Get())->IsScenarioFinished());
}

} // namespace
} // namespace Qel::Lumo::Client
