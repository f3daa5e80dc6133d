#pragma once

#include "client/app/containers.h"
#include "client/app/initialization/pipeline.h"
#include "client/core/state_machine.h"

namespace Qel::Lumo::Client {

struct LaunchOptions;

/// Brings a world's game up, from the log to the first start-up step, and takes it down again.
class ApplicationInitializer {
public:
    ApplicationInitializer(SceneWorld& world, LaunchOptions& options);
    ~ApplicationInitializer();

    /// Call it every frame until it answers true: the game waits a little for the app analytics SDK.
    bool Start(float deltaTime);
    /// Leaves the current state and closes connections, screens and scenes, while every service is still there.
    void Stop();

    const Fsm& StateMachine() const { return _fsm; }

private:
    void BeginStart();
    void FinishStart();
    void InitializeLogging() const;
    void InitializeAnalytics();
    void StartApplication();

    SceneWorld& _world;
    DiContainer _di;
    ApplicationContainer _app{_world, _di};
    Fsm _fsm;
    Routine _mobileAnalyticsStart;
    std::shared_ptr<bool> _isMobileAnalyticsInitialized = std::make_shared<bool>(false);
    InitializeApplicationPipeline _pipeline{_fsm, _app};
};

} // namespace Qel::Lumo::Client
