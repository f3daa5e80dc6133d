#pragma once

#include <string_view>

#include "shared/simulation/execution_pipeline.h"

namespace Qel::Lumo::Shared {

/// An execute system that can end the execute phase of a server frame. The clean-up phase still runs.
class IBreakSystem : public IExecuteSystem {
public:
    bool Break() const { return _break; }
    void SetBreak(bool value) { _break = value; }

private:
    bool _break = false;
};

/// One room's frame. A system that throws is logged and counted, and costs only its own work.
class ServerExecutionPipeline final : public ExecutionPipeline {
public:
    explicit ServerExecutionPipeline(Contexts& contexts) : ExecutionPipeline(contexts), _contexts(contexts) {}

    void Initialize();
    void Execute();
    void TearDown();

private:
    struct Phase;

    void FileOwnRoles(Symbol name, ISystem& system) override;

    /// The step is a constant, so that each is a plain virtual call.
    template <class Role, void (Role::*Step)()>
    void RunPhase(const Phase& phase, const Entries<Role>& entries);

    /// Logs and counts the error being handled, and takes the system's break. Never throws.
    void ReportFailure(const Phase& phase, Symbol name);
    /// True if the system has just asked to end the phase.
    bool TakeBreak(Symbol name);

    Contexts& _contexts;
    Entries<IBreakSystem> _breakSystems;
};

} // namespace Qel::Lumo::Shared
