/*
 * Runs the client's systems phase by phase and keeps a throwing system from stopping the rest.
 * Each phase goes through `RunPhase`, which calls one step per filed system, brackets it with
 * module steps when there are modules, logs what it throws, and calls `ProcessEvents` before the
 * next system. `ReleaseResources` stands apart: it is a routine spread over frames that works from
 * its own list.
 */
#include "shared/simulation/client_execution_pipeline.h"

#include <functional>

#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.ClientExecutionPipeline");

constexpr std::string_view InitializePhase = "Initialize";

} // namespace

ClientExecutionPipeline::ClientExecutionPipeline(std::string gameId, Contexts& contexts,
                                                 std::vector<std::shared_ptr<IExecutionPipelineModule>> modules)
    : ExecutionPipeline(contexts), _gameId(std::move(gameId)), _modules(std::move(modules)) {}

void ClientExecutionPipeline::FileOwnRoles(Symbol name, ISystem& system) {
    File(_matchCompleteSystems, name, system);
    File(_releaseResourcesSystems, name, system);
    // The suffix goes on the last entry of `_cleanupSystems`, so this system's cleanup entry has
    // to be filed there before this call.
    if (dynamic_cast<ICleanupSystem*>(&system)) {
        // Modules measure by name, and one system may both execute and clean up.
        _cleanupSystems.back().name = Symbol::ValueOf(name.ToString() + "_cleanup");
    }
}

void ClientExecutionPipeline::Initialize() {
    RunPhase(InitializePhase, _initializeSystems, [](IInitializeSystem* system) { system->Initialize(); });
}

void ClientExecutionPipeline::Execute() {
    for (const auto& module : _modules) {
        module->StartFrame();
    }
    // Lambdas rather than pointers to members, so that each step is a plain virtual call.
    RunPhase("Execute", _executeSystems, [](IExecuteSystem* system) { system->Execute(); });
    RunPhase("Cleanup", _cleanupSystems, [](ICleanupSystem* system) { system->Cleanup(); });
    for (const auto& module : _modules) {
        module->FinishFrame();
    }
}

void ClientExecutionPipeline::MatchComplete(const EndGameResult& result) {
    RunPhase("MatchComplete", _matchCompleteSystems,
             [&result](IMatchCompleteSystem* system) { system->MatchComplete(result); });
}

void ClientExecutionPipeline::TearDown() {
    RunPhase("TearDown", _tearDownSystems, [](ITearDownSystem* system) { system->TearDown(); });
    // `_releaseResourcesSystems` is not cleared here, since `ReleaseResources` may still be called
    // afterwards.
    _matchCompleteSystems.clear();
    Retire();
}

Routine ClientExecutionPipeline::ReleaseResources() {
    // One system's routine runs to its end before the next begins. The loop holds its place in the
    // list across frames, so nothing may be filed there while the routine is suspended.
    for (const auto& entry : _releaseResourcesSystems) {
        for (Routine work = entry.system->ReleaseResources(); !work.Update(0);) {
            co_yield NextFrame;
        }
    }
}

template <class Role, class Step>
void ClientExecutionPipeline::RunPhase(std::string_view phase, const Entries<Role>& entries, Step step) {
    // By index, because a system may add another, which then runs in the same frame.
    if (_modules.empty()) {
        // Nothing measures the systems.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            try {
                std::invoke(step, entries[i].system);
            } catch (...) {
                LogFailure(phase, entries[i].name);
            }
            ProcessEvents();
        }
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A copy, since a system that adds another may make the list reallocate, which would leave
        // a reference dangling.
        const auto [name, system] = entries[i];
        bool success = true;
        _moduleSteps.clear();
        try {
            for (const auto& module : _modules) {
                // A step is noted only once `Start` returns. If the second of three modules
                // throws, the system does not run and only the first module's step gets
                // `Finish(false)`.
                _moduleSteps.push_back(&module->Start(name, *system));
            }
            std::invoke(step, system);
        } catch (...) {
            LogFailure(phase, name);
            success = false;
        }
        for (IExecutionPipelineModuleStep* moduleStep : _moduleSteps) {
            moduleStep->Finish(success);
        }
        ProcessEvents();
    }
}

// Has to be called inside a catch block, where `std::current_exception` still yields the failure.
void ClientExecutionPipeline::LogFailure(std::string_view phase, Symbol name) const {
    const auto game = phase == InitializePhase ? std::string() : Format(" (game_id={0})", _gameId);
    Log.Error(std::current_exception(), "An error occured on {0} game system: '{1}'{2}", phase, name, game);
}

} // namespace Qel::Lumo::Shared
