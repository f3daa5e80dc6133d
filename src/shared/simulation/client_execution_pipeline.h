#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/foundation/routine.h"
#include "shared/simulation/execution_pipeline.h"

namespace Qel::Lumo::Shared {

struct EndGameResult;

/// Runs once, when the result of the match is known.
class IMatchCompleteSystem : public virtual ISystem {
public:
    virtual void MatchComplete(const EndGameResult& result) = 0;
};

/// Gives back what it loaded, one unit of work a step.
class IReleaseResourcesSystem : public virtual ISystem {
public:
    virtual Routine ReleaseResources() = 0;
};

/// One run of one system, as a module sees it.
class IExecutionPipelineModuleStep {
public:
    virtual ~IExecutionPipelineModuleStep() = default;

    /// `success` is false when the system threw.
    virtual void Finish(bool success) = 0;
};

/// A hook around every frame and every system, for measuring them.
class IExecutionPipelineModule {
public:
    virtual ~IExecutionPipelineModule() = default;
    virtual void StartFrame() = 0;
    virtual void FinishFrame() = 0;

    /// The step stays the module's own, so that a frame need not allocate.
    virtual IExecutionPipelineModuleStep& Start(Symbol name, ISystem& system) = 0;
};

/// The client's frame. A system that throws is logged, and the next one runs.
class ClientExecutionPipeline final : public ExecutionPipeline {
public:
    ClientExecutionPipeline(std::string gameId, Contexts& contexts,
                            std::vector<std::shared_ptr<IExecutionPipelineModule>> modules = {});

    void Initialize();
    void Execute();
    void MatchComplete(const EndGameResult& result);
    void TearDown();

    /// Also works after `TearDown`. The pipeline must outlive the routine.
    Routine ReleaseResources();

private:
    void FileOwnRoles(Symbol name, ISystem& system) override;

    template <class Role, class Step>
    void RunPhase(std::string_view phase, const Entries<Role>& entries, Step step);
    void LogFailure(std::string_view phase, Symbol name) const;

    std::string _gameId;
    std::vector<std::shared_ptr<IExecutionPipelineModule>> _modules;
    std::vector<IExecutionPipelineModuleStep*> _moduleSteps;
    Entries<IMatchCompleteSystem> _matchCompleteSystems;
    Entries<IReleaseResourcesSystem> _releaseResourcesSystems;
};

} // namespace Qel::Lumo::Shared
