#pragma once

#include "client/app/containers.h"
#include "client/core/state_machine.h"
#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

/// A state of the application. It reports each entry and exit, and its routines end with each visit.
class BaseApplicationState : public BaseState {
protected:
    explicit BaseApplicationState(ApplicationContainer& app) : _app(app), _processes(app.CreateProcessAggregator()) {}

    ApplicationContainer& App() const { return _app; }
    IProcessAggregator& Processes() const { return *_processes; }

    void BeforeCustomEnter() override { Track(true); }
    void PostCustomExit() override {
        _processes->UnInit();
        Track(false);
    }

private:
    void Track(bool enter) const {
        _app.Analytics().CreateEvent("loading_step")->Set("step", StateName()).Set("enter", enter).Complete();
    }

    ApplicationContainer& _app;
    std::unique_ptr<IProcessAggregator> _processes;
};

/// One that is handed something, and gives its assets back when it is left.
template <class TData>
class BaseApplicationStateWithData : public BaseApplicationState, public IStateDataReceiver<TData> {
public:
    void SetStateData(TData data) final { StateData = std::move(data); }

protected:
    explicit BaseApplicationStateWithData(ApplicationContainer& app)
        : BaseApplicationState(app), _resources(app.Di().ResolveShared<IResourcesAggregator>()) {}

    IResourcesAggregator& Resources() const { return *_resources; }

    void PostCustomExit() override {
        BaseApplicationState::PostCustomExit();
        _resources->ReleaseAllAssetHolders();
    }

    TData StateData{};

private:
    std::shared_ptr<IResourcesAggregator> _resources;
};

/// The message box for a failure that the player can do nothing about.
Routine ShowGeneralError(IGuiManager& guiManager, Action<> onClose = {});

} // namespace Qel::Lumo::Client
