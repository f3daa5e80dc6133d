/*
 * Turns a hierarchy of process objects into steps and plays them frame by frame. ScenarioGenerator
 * builds the steps, which must be stored in the scenario before a ScenarioExecutor is constructed,
 * because the executor copies and orders them there. Each step is initialised on its first frame
 * and lasts until its master finishes. ScenarioSubProcess repeats that cycle for nested steps
 * inside one outer step, with its own index and init flag.
 */
#include "shared/bots/scenario.h"

#include <algorithm>
#include <limits>

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/scenario_components.h"
#include "shared/bots/scenario_processes.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr std::int32_t LookAtPriority = 0;
constexpr std::int32_t MasterPriority = 1;
// The largest value puts slaves without an order of their own behind the master and behind any
// lower authored priority.
constexpr std::int32_t SlavePriority = std::numeric_limits<std::int32_t>::max();

} // namespace

void ScenarioExecutionOrder::Describe(Fields& fields) {
    fields("priority", priority);
}

void Scenario::Describe(Fields& fields) {
    fields.Required("playerName", playerName);
    fields("mainPlayer", mainPlayer);
    fields("team", team);
    fields("faction", faction);
    fields("wayColor", wayColor);
}

std::vector<ScenarioStepBehaviour> ScenarioGenerator::GetStepsFrom(SceneObject& root) {
    // A fresh generator starts with an empty _processed list; a reused one would skip the objects
    // it had already taken.
    ScenarioGenerator generator;
    return generator.GetSteps(root);
}

std::vector<ScenarioStepBehaviour> ScenarioGenerator::GetSteps(SceneObject& source) {
    std::vector<ScenarioStepBehaviour> steps;
    for (ScenarioProcess* process : source.FindAllInChildren<ScenarioProcess>(Inactive::Include)) {
        SceneObject& transform = process->Object();
        if (std::ranges::find(_processed, &transform) != _processed.end()) {
            continue;
        }
        // Marked before the descent, so that no later search takes the object again. If A has a
        // child B and a sibling C, GetSlaves claims B for A, this loop then skips B, and C becomes
        // the second step. This relies on parents being found before their children.
        _processed.push_back(&transform);
        steps.push_back({*process, GetSlaves(transform)});
    }
    return steps;
}

std::vector<Handle<ScenarioProcess>> ScenarioGenerator::GetSlaves(SceneObject& source) {
    std::vector<Handle<ScenarioProcess>> slaves;
    for (ScenarioProcess* process : source.FindAllInChildren<ScenarioProcess>(Inactive::Include)) {
        SceneObject& transform = process->Object();
        if (std::ranges::find(_processed, &transform) != _processed.end()) {
            continue;
        }
        _processed.push_back(&transform);
        if (auto* sub = dynamic_cast<ScenarioSubProcess*>(process)) {
            // The sub-process claims the processes below it now, before this loop reaches them;
            // otherwise they would become slaves of the outer step.
            sub->steps = GetSteps(transform);
        }
        slaves.emplace_back(*process);
    }
    return slaves;
}

ScenarioExecutor::ScenarioExecutor(Scenario& scenario, const Model::LumoGameConfig& gameConfig, RukActorId actorId)
    : _scenario(scenario), _gameConfig(gameConfig), _actorId(actorId) {
    for (const ScenarioStepBehaviour& step : scenario.steps) {
        _steps.emplace_back(step, Order(step));
    }
    scenario.currentStepIndex = 0;
}

std::vector<Handle<ScenarioProcess>> ScenarioExecutor::Order(const ScenarioStepBehaviour& step) {
    struct Ranked {
        Handle<ScenarioProcess> process;
        std::int32_t priority;
    };
    const auto rank = [](const Handle<ScenarioProcess>& process, std::int32_t usual) {
        // Tested first, so a look-at process keeps priority 0 even with a ScenarioExecutionOrder
        // beside it.
        if (dynamic_cast<const ScenarioLookAtProcess*>(process.Get()) != nullptr) {
            return Ranked{process, LookAtPriority};
        }
        const auto* order = process->Object().Find<ScenarioExecutionOrder>();
        return Ranked{process, order != nullptr ? order->priority : usual};
    };
    std::vector<Ranked> ranked{rank(step.master, MasterPriority)};
    for (const Handle<ScenarioProcess>& slave : step.slaves) {
        ranked.push_back(rank(slave, SlavePriority));
    }
    // Stability settles ties by the order of insertion, master first. With a plain master at 1, a
    // slave ordered at 0 runs before it, one ordered at 1 right after it, and an unordered one
    // last.
    std::ranges::stable_sort(ranked, {}, &Ranked::priority);
    std::vector<Handle<ScenarioProcess>> ordered;
    std::ranges::transform(ranked, std::back_inserter(ordered), &Ranked::process);
    return ordered;
}

bool ScenarioExecutor::Execute(Contexts& contexts, float time) {
    // The call that completes the last step still returns true; the next one returns false.
    if (_currentStepIndex >= std::ssize(_steps)) {
        return false;
    }
    const auto& [step, processes] = _steps[_currentStepIndex];
    Scenario& scenario = *_scenario;
    // All processes of the step are initialised before any of them executes, in the same frame.
    if (std::exchange(_initRequired, false)) {
        SceneObject& master = step.master->Object();
        master.SetName(std::string(RunningPrefix) + master.Name());
        for (const Handle<ScenarioProcess>& process : processes) {
            process->Init(scenario, contexts, _gameConfig, _actorId);
        }
    }
    ScenarioProcess& master = *step.master;
    for (const Handle<ScenarioProcess>& process : processes) {
        const ScenarioProcessResolution resolution = process->Execute(scenario, contexts, _actorId, time);
        // Only the master's result counts; a slave that reports Finished is still run on the next
        // frame. When the master finishes, the processes ordered after it miss this frame, while
        // those before it have already run.
        if (process.Get() == &master && resolution == ScenarioProcessResolution::Finished) {
            CompleteStep(master);
            break;
        }
    }
    return true;
}

void ScenarioExecutor::CompleteStep(ScenarioProcess& master) {
    SceneObject& object = master.Object();
    // Cuts by length, so "[A] Walk" becomes "Walk". The min keeps substr from throwing if the name
    // has become shorter than the prefix.
    object.SetName(object.Name().substr(std::min(object.Name().size(), RunningPrefix.size())));
    _initRequired = true;
    ++_currentStepIndex;
    _scenario->currentStepIndex = _currentStepIndex < std::ssize(_steps) ? Maybe<int>(_currentStepIndex) : Maybe<int>();
}

void ScenarioSubProcess::Init(Scenario& /*scenario*/, Contexts& /*contexts*/, const Model::LumoGameConfig& gameConfig,
                              RukActorId /*actorId*/) {
    // Execute receives no config, so it is kept here for the nested Init calls and must outlive
    // the play.
    _gameConfig = &gameConfig;
    Restart();
}

void ScenarioSubProcess::Restart() {
    _currentStepIndex = 0;
    _initRequired = true;
}

ScenarioProcessResolution ScenarioSubProcess::Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                                      float deltaTime) {
    // The end is reported one call after the last nested step completes, or at once if there are
    // no steps.
    if (_currentStepIndex >= std::ssize(steps)) {
        return ScenarioProcessResolution::Finished;
    }
    const ScenarioStepBehaviour& step = steps[_currentStepIndex];
    // Checked before Init and Execute, so the marker's own methods are not called here. The first
    // nested step begins on the next call, and steps placed after the marker are not reached.
    if (dynamic_cast<const ScenarioRestartSubProcess*>(step.master.Get()) != nullptr) {
        Restart();
        return ScenarioProcessResolution::Continue;
    }
    if (std::exchange(_initRequired, false)) {
        step.master->Init(scenario, contexts, *_gameConfig, actorId);
        for (const Handle<ScenarioProcess>& slave : step.slaves) {
            slave->Init(scenario, contexts, *_gameConfig, actorId);
        }
    }
    // The master runs first and ScenarioExecutionOrder is not consulted here, unlike in
    // ScenarioExecutor. Slaves sit out the call in which their master finishes.
    if (step.master->Execute(scenario, contexts, actorId, deltaTime) == ScenarioProcessResolution::Finished) {
        _initRequired = true;
        ++_currentStepIndex;
    } else {
        for (const Handle<ScenarioProcess>& slave : step.slaves) {
            slave->Execute(scenario, contexts, actorId, deltaTime);
        }
    }
    return ScenarioProcessResolution::Continue;
}

bool ScenarioAiController::IsScenarioFinished() const {
    const ClientEntity* holder = _scenario ? _scenario->entity.Get() : nullptr;
    return holder != nullptr && holder->scenario().isFinished;
}

void ScenarioAiController::InitializeAi(AiSetup setup) {
    setup.ResourceHolder = {};
    _setup = std::move(setup);
}

namespace ScenarioUtils {

Maybe<std::string> GetSceneScenarios(const std::string& /*sceneName*/, const std::string& /*environment*/) {
    return {};
}

void PlaceScenarios(SceneWorld& world, const SceneObject& scenarios) {
    world.Instantiate(scenarios, &world.Create(std::string(ScenariosRootName)));
}

} // namespace ScenarioUtils

} // namespace Qel::Lumo::Shared
