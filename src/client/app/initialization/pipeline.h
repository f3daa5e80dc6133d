#pragma once

#include "base/clock.h"
#include "client/app/containers.h"
#include "client/core/state_machine.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

/// Enters the start-up steps one after another, each a state of the application's machine, and then
/// `StartApplicationState`.
class InitializeApplicationPipeline {
public:
    InitializeApplicationPipeline(Fsm& fsm, ApplicationContainer& app) : _fsm(fsm), _app(app) {}

    ApplicationContainer& App() const { return _app; }

    /// Registers the steps and enters the first.
    void Start();
    /// The current step is done. The next is entered inside this call.
    void GoToNextState();

private:
    void Setup();

    template <class TStep>
    void Register() {
        _fsm.RegistryState<TStep>([this] { return std::make_shared<TStep>(*this); });
        _steps.push_back(&typeid(TStep));
    }

    Fsm& _fsm;
    ApplicationContainer& _app;
    std::vector<const std::type_info*> _steps;
    int _index = -1;
    Stopwatch _timeInStep;
};

enum class InitializationResolution { Wait, GoToNextState };

/// A step that works inside its entry. What it throws reaches whoever entered it.
class InitializeApplicationStateBase : public IState {
public:
    explicit InitializeApplicationStateBase(InitializeApplicationPipeline& pipeline) : _pipeline(pipeline) {}

    void SetFsm(Fsm&) final {}
    void Enter() final;
    void Exit() override {}

protected:
    /// After `Wait`, the step calls `GoToNextState` itself.
    virtual InitializationResolution Handle() = 0;
    void GoToNextState() { _pipeline.GoToNextState(); }

    ApplicationContainer& App() const { return _pipeline.App(); }
    SceneWorld& World() const { return App().World(); }
    std::string FullName() const;

private:
    InitializeApplicationPipeline& _pipeline;
};

/// A step whose work is a routine. If that throws, the step stays current and its error hook runs.
class InitializeAsyncApplicationStateBase : public InitializeApplicationStateBase {
public:
    explicit InitializeAsyncApplicationStateBase(InitializeApplicationPipeline& pipeline)
        : InitializeApplicationStateBase(pipeline), _processes(App().CreateProcessAggregator()) {}

    void Exit() override { _processes->UnInit(); }

protected:
    virtual Routine InitializationProcess() = 0;
    virtual void OnError(const std::exception_ptr&) {}
    /// Starts the work again from its beginning.
    void Retry();

    IProcessAggregator& Processes() const { return *_processes; }

private:
    InitializationResolution Handle() final;
    Routine Run();
    void ReportFailure(const std::exception_ptr& error);

    std::unique_ptr<IProcessAggregator> _processes;
    RoutineHandle _running;
};

/// What the steps write to.
extern const Logger InitializationLog;

} // namespace Qel::Lumo::Client
