/*
 * Brings the game from an empty container to a running pipeline, and takes it down again. Start is
 * called once a frame: the first call binds settings, logging and the player's device settings and
 * begins the analytics SDK, and the call in which that routine ends does the rest. The analytics
 * client and the application's states are therefore made only after the wait. Stop undoes this
 * while the services still exist, so it has to come before destruction.
 */
#include "client/app/application_initializer.h"

#include "client/analytics/app_events_tracker.h"
#include "client/analytics/marketing_sinks.h"
#include "client/analytics/mobile_analytics.h"
#include "client/app/launch_options.h"
#include "client/app/states/working_states.h"
#include "client/core/application_callbacks.h"
#include "client/core/routines/routine_manager.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/mobile_services.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {

ApplicationInitializer::ApplicationInitializer(SceneWorld& world, LaunchOptions& options) : _world(world) {
    _di.BindReference(options);
    _di.BindReference(world);
    _di.BindReference(_app);
    _world.Lend(_di);
}

ApplicationInitializer::~ApplicationInitializer() {
    // The container is a member here and only lent to the world, which must let go of it before it
    // is destroyed.
    _world.Withdraw<DiContainer>();
}

bool ApplicationInitializer::Start(float deltaTime) {
    // Having no routine yet marks a start that has not begun. The same call then goes on to update
    // the new routine. Once true is returned the caller must not call again, which Application
    // ensures with `_isStarted`.
    if (!_mobileAnalyticsStart) {
        BeginStart();
    }
    if (!_mobileAnalyticsStart.Update(deltaTime)) {
        return false;
    }
    FinishStart();
    return true;
}

void ApplicationInitializer::BeginStart() {
    // Bound before logging is set up, because InitializeLogging resolves the settings to choose
    // its level.
    GameSettings& settings = _di.BindReference(GameSettings::Instance(_world)).As<IGameSettings>().Get();
    InitializeLogging();
    auto& lifetime = _world.Get<ApplicationLifetime>();
    lifetime.keepScreenAwake = true;
    _world.Get<Assets>().LoadScene("StartScene");

    auto& device =
        _app.Bind<ManagerPlayerSettings>(_world.Get<Preferences>(), _world.Get<Screen>(), settings.GetTargetFPS())
            .Get();
    // Consent given by launch option is recorded before the analytics SDK is started below.
    if (_di.Resolve<LaunchOptions>().acceptsTerms) {
        device.SetGdprAccept(true);
    }
    // The resolution that the player confirmed comes back at every start, and so does full screen, which a new player
    // starts in.
    auto& screen = _world.Get<Screen>();
    // Without a kept resolution the request repeats the screen's present size, so only full screen
    // can change.
    const Resolution resolution =
        device.HasScreenResolution() ? device.ScreenResolution() : Resolution{screen.Width(), screen.Height()};
    screen.RequestMode({.width = resolution.x, .height = resolution.y, .fullScreen = device.IsFullScreen()});
    // The flag is shared with the routine, which fills it in; InitializeAnalytics reads it after
    // the routine has ended.
    _mobileAnalyticsStart = MobileAnalyticsModule::Initialize(_world.Get<MobileServices>().analytics, device.Id(),
                                                              _isMobileAnalyticsInitialized);
}

void ApplicationInitializer::FinishStart() {
    const GameSettings& settings = _di.Resolve<GameSettings>();
    auto& lifetime = _world.Get<ApplicationLifetime>();
    // This binds the tracker of app events, so it comes before the first tracked step.
    InitializeAnalytics();

    _app.TrackAppInitStep("InitializeSettings");
    lifetime.targetFrameRate = settings.GetTargetFPS();
    _app.TrackAppInitStep("InitApplicationQuitEventProvider");
    lifetime.OnQuitting.Add([&quit = _world.Get<ApplicationQuitEventProvider>()] { quit.AppQuit.Raise(); });
    StartApplication();
}

void ApplicationInitializer::Stop() {
    auto& lifetime = _world.Get<ApplicationLifetime>();
    // The states are left first, while the interface, routines and scenes they may use still
    // exist. Each call is guarded so that an error in one does not keep the later steps from
    // running.
    RunGuarded("Unexpected error on leaving the last state", [this] { _fsm.Stop(); });
    RunGuarded("Unexpected error on quitting", [&lifetime] { lifetime.OnQuitting.Raise(); });
    // The game can quit before start-up has bound these services, so their absence is normal here.
    if (auto* gui = _di.TryResolve<IGuiManager>()) {
        gui->CloseAll();
    }
    if (auto* routines = _di.TryResolve<IRoutineManager>()) {
        routines->StopAllRoutines();
    }
    _world.ReplaceScenes("Quitting");
    // One empty frame frees what was only marked.
    _world.Tick(0);
    // Raised last, when the scenes are gone and the empty frame has run.
    lifetime.OnUnloading.Raise();
}

void ApplicationInitializer::InitializeLogging() const {
    // The flag does not silence the log: it raises the lowest level from Debug to Info.
    const bool isQuiet = _app.Resolve<GameSettings>().GetCurrentEnvironment().disableLogs;
    const auto factory = std::make_shared<Engine::EngineDebugLogFactory>(isQuiet ? LogLevel::Info : LogLevel::Debug);
    LogSetup::SetFactory(factory);
    Engine::LogManager::SetFactory(factory);
}

void ApplicationInitializer::InitializeAnalytics() {
    // Bound in the container rather than made locally, because the analytics sinks keep a
    // reference to it.
    const auto& session = _app.Bind<SessionManager>().Get();
    const AnalyticsClientModule::Sdks sdks{
        _world.Get<Assets>().Load<AnalyticsSinksSettings>(AnalyticsSinksSettings::Path), _world.Get<MobileServices>(),
        session, _world.Get<ApplicationCallbacks>().OnPlayerAuthorized};
    auto& analytics = _app.Di()
                          .BindInstance(AnalyticsClientModule::CreateClient(
                              *_isMobileAnalyticsInitialized, sdks, _di.Resolve<LaunchOptions>().analyticsSinks))
                          .As<IAnalyticsClient>()
                          .Get();
    // The same device id that the SDK was started with serves as the player's id at this point.
    AnalyticsCompanion::SetPlayerId(analytics, _di.Resolve<ManagerPlayerSettings>().Id());
    SystemGlobalAnalytic::Setup(analytics, EnumName(_di.Resolve<GameSettings>().environment),
                                InGameBuildInfo::Describe(_world));
    _app.Bind<AnalyticsAppEventsTracker>(analytics, _world);
}

void ApplicationInitializer::StartApplication() {
    _app.TrackAppInitStep("CreateApplicationContainer");
    _app.Initialize();
    _app.TrackAppInitStep("InitializeApplicationPipeline");
    // Both states are registered before the pipeline starts, so that it finds them.
    _fsm.RegistryState<StartApplicationState>([this] { return std::make_shared<StartApplicationState>(_app); });
    _fsm.RegistryState<WorkingApplicationState>([this] { return std::make_shared<WorkingApplicationState>(_app); });
    _pipeline.Start();
}

} // namespace Qel::Lumo::Client
