/*
 * Runs the start-up steps one after another as states of a state machine. Setup lists the step
 * types, and GoToNextState reports the step that has ended and enters the next, or
 * StartApplicationState after the last. A plain step does its work in Handle and says whether to
 * go on at once. An asynchronous step registers a routine there and waits, and the routine goes on
 * by itself when the work is done. A failure is logged and handed to the step's OnError, and the
 * pipeline stays where it is unless Retry succeeds.
 */
#include "client/app/initialization/pipeline.h"

#include "client/app/initialization/meta_steps.h"
#include "client/app/initialization/platform_steps.h"
#include "client/app/states/working_states.h"

namespace Qel::Lumo::Client {

const Logger InitializationLog("Qel.Lumo.Client.SceneManagement.Flow.InitializeApplicationPipeline");

void InitializeApplicationPipeline::Setup() {
    // The order here is the order of running, and later steps resolve what earlier ones bind.
    // AuthorizePlayerState, for one, needs the facade from InitializeMetaClientState, which in
    // turn needs the settings from InitializeEnvironmentSettingsState.
    Register<InitializeResourceSystemState>();
    Register<DownloadUiResources>();
    Register<InitialGdprState>();
    Register<InitializeSocialNetworkState>();
    Register<IosAppTrackingTransparencyRequestState>();
    Register<InitializeSocialState>();
    Register<InitializeAdsState>();
    Register<InitializeEnvironmentSettingsState>();
    Register<InitializeAttributionStep>();
    Register<InitializePushStep>();
    Register<InitializeMetaDataFromAssetsState>();
    Register<CheckClientVersionState>();
    Register<InitializeMetaClientState>();
    Register<InitializerFeaturesManagerState>();
    Register<InitializeContentLocker>();
    Register<InitializeTutorials>();
    Register<AuthorizePlayerState>();
    Register<InitializeNotificationsState>();
    Register<ResolvePreferredGeoRegionsState>();
    Register<SoundInitializationState>();
    Register<InitializeAttentionMarkerServiceState>();
}

void InitializeApplicationPipeline::Start() {
    Setup();
    GoToNextState();
}

void InitializeApplicationPipeline::GoToNextState() {
    IAnalyticsClient& analytics = _app.Analytics();
    // A negative index means that no step has been entered yet, so there is no finished step to
    // report.
    if (_index >= 0) {
        const std::string name = ShortNameOf(*At(_steps, _index));
        InitializationLog.Info("Initialization step completed (step_name={0},elapsed={1}ms)", name,
                               _timeInStep.ElapsedMilliseconds());
        analytics.CreateEvent("loading_step")
            ->Set("step", name)
            .Set("enter", false)
            .Set("elapsed_ms", _timeInStep.Elapsed().TotalMilliseconds())
            .Complete();
        analytics.Flush();
    }
    // The index moves on before the comparison. With 21 steps the last has index 20, so the call
    // that ends it makes the index 21, equal to the size, and the pipeline is done.
    if (++_index == std::ssize(_steps)) {
        _fsm.ToState<StartApplicationState>();
        return;
    }
    const std::type_info& step = *At(_steps, _index);
    _timeInStep.Restart();
    analytics.CreateEvent("loading_step")->Set("step", ShortNameOf(step)).Set("enter", true).Complete();
    analytics.Flush();
    _fsm.ToState(step);
}

void InitializeApplicationStateBase::Enter() {
    if (Handle() == InitializationResolution::GoToNextState) {
        GoToNextState();
    }
}

std::string InitializeApplicationStateBase::FullName() const {
    return "Qel.Lumo.Client.SceneManagement.Flow.Initialization." + ShortNameOf(typeid(*this));
}

void InitializeAsyncApplicationStateBase::Retry() {
    // The old routine goes first, so that two runs of one step can't both reach GoToNextState and
    // skip a step.
    _processes->UnregisterIEnumerateProcessor(_running);
    _running = _processes->Register(Run());
}

InitializationResolution InitializeAsyncApplicationStateBase::Handle() {
    _running = _processes->Register(Run());
    return InitializationResolution::Wait;
}

Routine InitializeAsyncApplicationStateBase::Run() {
    try {
        // The step's routine is driven by hand, one update a frame, so that whatever it throws
        // comes out inside this try block.
        for (Routine work = InitializationProcess(); !work.Update(_processes->DeltaTime());) {
            co_yield NextFrame;
        }
    } catch (...) {
        ReportFailure(std::current_exception());
        co_return;
    }
    GoToNextState();
}

void InitializeAsyncApplicationStateBase::ReportFailure(const std::exception_ptr& error) {
    InitializationLog.Error(error, "{0}. Unexpected error in initialization process", FullName());
    // An exception from OnError is logged and goes no further, so it can't escape into the code
    // that updates the routines.
    try {
        OnError(error);
    } catch (...) {
        InitializationLog.Error(std::current_exception(), "{0}.Unexpected error in error handler", FullName());
    }
    InitializationLog.Error("{0}. Initialization process finished with errors (see logs for details)", FullName());
}

} // namespace Qel::Lumo::Client
