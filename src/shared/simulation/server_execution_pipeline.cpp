#include "shared/simulation/server_execution_pipeline.h"

#include <chrono>
#include <optional>

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/services/metrics.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/namespaces.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.ServerExecutionPipeline");

MetricHistogram TimeHistogram(const std::string& name, const std::string& help) {
    return MetricsRegistry::Default().Histogram(name, help,
                                                {0.0001, 0.00025, 0.0005, 0.00075, 0.001, 0.0015, 0.002, 0.0025, 0.003,
                                                 0.004, 0.005, 0.0075, 0.01, 0.015, 0.03});
}

} // namespace

/// A pass over one role, with the metrics that all rooms of the process share.
struct ServerExecutionPipeline::Phase {
    std::string_view name;
    std::optional<MetricHistogram> time;
    std::optional<MetricCounter> errors;
};

void ServerExecutionPipeline::Initialize() {
    static const Phase initialize{
        "Initialize", TimeHistogram("lumo_game_init_time_seconds", "Game systems init time"),
        MetricsRegistry::Default().Counter("lumo_game_init_errors_total", "Game systems init errors")};
    RunPhase<IInitializeSystem, &IInitializeSystem::Initialize>(initialize, _initializeSystems);
}

void ServerExecutionPipeline::Execute() {
    static const Phase execute{
        "Execute", TimeHistogram("lumo_game_exec_time_seconds", "Game systems execution time"),
        MetricsRegistry::Default().Counter("lumo_game_exec_errors_total", "Game systems execution errors")};
    static const Phase cleanup{
        "Cleanup", TimeHistogram("lumo_game_cleanup_time_seconds", "Game systems cleanup time"),
        MetricsRegistry::Default().Counter("lumo_game_cleanup_errors_total", "Game systems cleanup errors")};
    RunPhase<IExecuteSystem, &IExecuteSystem::Execute>(execute, _executeSystems);
    RunPhase<ICleanupSystem, &ICleanupSystem::Cleanup>(cleanup, _cleanupSystems);
}

void ServerExecutionPipeline::TearDown() {
    RunPhase<ITearDownSystem, &ITearDownSystem::TearDown>({"TearDown"}, _tearDownSystems);
    Retire();
}

void ServerExecutionPipeline::FileOwnRoles(Symbol name, ISystem& system) {
    File(_breakSystems, name, system);
}

template <class Role, void (Role::*Step)()>
void ServerExecutionPipeline::RunPhase(const Phase& phase, const Entries<Role>& entries) {
    // The machine's own clock: this measures the processor, also when the battle runs in simulated time.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [name, system] : entries) {
        try {
            (system->*Step)();
            if (TakeBreak(name)) {
                break;
            }
        } catch (...) {
            ReportFailure(phase, name);
        }
        ProcessEvents();
    }
    if (phase.time) {
        phase.time->Observe(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Runs inside the phase's handler, so nothing here may throw: an error that escaped would end the phase and go
// uncounted. The room may have lost its game entity, which is why that is looked up and not read.
void ServerExecutionPipeline::ReportFailure(const Phase& phase, Symbol name) {
    TakeBreak(name);
    if (phase.errors) {
        phase.errors->Increment();
    }
    try {
        ServerContext& server = _contexts.server();
        const std::string gameId = server.hasGame() ? Format("{0}", server.game().id) : std::string("none");
        Log.Error(std::current_exception(), "An error occured on {0} game system: '{1}' (game_id={2})", phase.name,
                  name, gameId);
    } catch (...) {
        // Nothing is left to tell: the counter above has it.
    }
}

bool ServerExecutionPipeline::TakeBreak(Symbol name) {
    for (const auto& entry : _breakSystems) {
        if (entry.name == name && entry.system->Break()) {
            entry.system->SetBreak(false);
            return true;
        }
    }
    return false;
}

} // namespace Qel::Lumo::Shared
