/*
 * Binds the application's services in an order where each finds the ones it needs. Initialize
 * walks a fixed table of steps, and InitializeMain then adds the console, a helper and matchmaking
 * on top of them. Types bound through Bind get their arguments at once, so these must be there
 * already; those bound through _di.BindSingle and _di.BindPerUse name what they need and are made
 * later. The base container keys its entities by type and releases the newest first.
 */
#include "client/app/containers.h"

#include "base/random.h"
#include "client/analytics/notifications.h"
#include "client/app/console/console_contexts.h"
#include "client/app/debug_info_manager.h"
#include "client/app/launch_options.h"
#include "client/app/loading/scene_loader.h"
#include "client/battle/camera_render/shader_prewarm.h"
#include "client/battle/game/event_audio_sound_service.h"
#include "client/core/application_callbacks.h"
#include "client/core/errors/error_handler.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/content_text_tables.h"
#include "client/core/resources/resource_system.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/routines/scene_time_providers.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_setup.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/flow/battle_visited_helper.h"
#include "client/meta/auth_factor_manager.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/match_making_service.h"
#include "client/meta/meta_api.h"
#include "client/meta/platform_games_sign_in.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/screens/currencies.h"
#include "platform/services/preferences.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

void BaseContainer::Dispose() {
    // Releases from the back, one at a time: with A, B and C added in that order, C is dropped
    // while A and B, which it may refer to, are still held.
    while (!_entities.empty()) {
        _entities.pop_back();
    }
}

void BaseContainer::Add(const std::type_info& type, std::shared_ptr<void> entity) {
    if (!entity) {
        throw LumoException("BaseContainer.Bind entity can't be null");
    }
    // One entity per exact type: a second one throws before the list is touched. The search is
    // linear, and the same list keeps the order that Dispose undoes.
    if (std::ranges::any_of(_entities, [&type](const auto& bound) { return bound.first == type; })) {
        throw LumoException(Format("BaseContainer.Bind In container already exist id: '{0}'", ReadableName(type)));
    }
    _entities.emplace_back(type, std::move(entity));
}

void ApplicationContainer::Initialize() {
    using Self = ApplicationContainer;
    // The order matters: InitErrorHandler comes before InitRoutineManager, which resolves
    // IErrorHandler, and InitGui before InitSceneLoader and InitDebugSection, which resolve
    // IGuiManager. A null name marks a step that runs without an event of its own.
    constexpr std::pair<const char*, void (Self::*)()> Steps[] = {
        {"InitDebugRenderer", &Self::InitDebugRenderer},
        {nullptr, &Self::BindSocialNetwork},
        {"InitLocalization", &Self::InitLocalization},
        {"InitErrorHandler", &Self::InitErrorHandler},
        {"InitRoutineManager", &Self::InitRoutineManager},
        {"BindProcessAggregator", &Self::BindProcessAggregator},
        {"BindSubscribeAggregator", &Self::BindSubscribeAggregator},
        {"InitProcessAggregatorFactory", &Self::InitProcessAggregatorFactory},
        {"BindResourcesAggregator", &Self::BindResourcesAggregator},
        {"BindResourceSystem", &Self::BindResourceSystem},
        {"InitGui", &Self::InitGui},
        {"InitSceneLoader", &Self::InitSceneLoader},
        {"InitDebugSection", &Self::InitDebugSection},
        {"InitSounds", &Self::InitSounds},
        {"BindNotifications", &Self::BindNotifications},
        {"BindCalendarStorage", &Self::BindCalendarStorage},
        {"BindHelpers", &Self::BindHelpers},
    };
    TrackAppInitStep("app_container_BindSection");
    for (const auto& [name, step] : Steps) {
        if (name != nullptr) {
            // Sent before the step runs, so when a named step throws, the last event names it; for
            // the unnamed step the last event is still app_container_InitDebugRenderer.
            TrackAppInitStep(Format("app_container_{0}", name));
        }
        (this->*step)();
    }
}

// Runs after Initialize, which binds the localization manager used here. Outside a simulation
// IMetaApi must also be resolvable by then, for InitMatchMaking.
void ApplicationContainer::InitializeMain() {
    auto& console =
        Bind<ManagerDevelopersConsole>(_world, Resolve<ILocalizationManager>()).As<IManagerDevelopersConsole>().Get();
    console.ActivateContext(Bind<AppDeveloperConsoleContext>(_world).Get());
    Bind<BattleVisitedHelper>();
    InitMatchMaking();
    EngineDebugRendererManagerDisabler::Init(_world);
}

IGuiManager& ApplicationContainer::GuiManager() const {
    return Resolve<IGuiManager>();
}

void ApplicationContainer::TrackAppInitStep(const std::string& step) const {
    Analytics().CreateEvent("app_init_step")->Set("step", step).Complete();
}

void ApplicationContainer::InitDebugRenderer() {
    EngineDebugRendererManagerDisabler::Init(_world);
}

void ApplicationContainer::BindSocialNetwork() {
    // LaunchOptions is resolved but not bound by this step, so it must be in the container before
    // Initialize; the same goes for GameSettings in InitLocalization.
    auto& identities = Bind<AuthFactorManager>(_world.Get<Preferences>(), Resolve<LaunchOptions>().playerId)
                           .As<IAuthFactorManager>()
                           .Get();
    Bind<PlatformGamesSocialNetworkManager>(identities, *_world.Get<MobileServices>().gameServices)
        .As<ISocialNetworkManager>();
}

void ApplicationContainer::InitLocalization() {
    auto& localization = Bind<ManagerLocalization>(ContentTextTables(_world.Get<Assets>()), _world.Get<Preferences>())
                             .As<ILocalizationManager>()
                             .Get();
    localization.Initialize();
    // A current language missing from the settings' list is replaced: with English and German
    // available and French current, the count is 0 and English is set.
    if (std::ranges::count(Resolve<GameSettings>().availableLanguages, localization.CurrentLang()) == 0) {
        localization.SetCurrentLang(SystemLanguage::English);
    }
}

void ApplicationContainer::InitErrorHandler() {
    Bind<ErrorHandler>().As<IErrorHandler>();
}

void ApplicationContainer::InitRoutineManager() {
    SceneObject& ticker = _world.Create("SceneComponentTimeProvider");
    // The routine manager is given the address of this object's time component, so the object has
    // to survive scene changes.
    _world.KeepAcrossScenes(ticker);
    ITimeProvider& time = _di.BindReference<ITimeProvider>(ticker.Add<SceneComponentTimeProvider>()).Get();
    Bind<RoutineManager>(&time).As<IRoutineManager>().Get().OnError.Add(
        [&errors = Resolve<IErrorHandler>()](Sender, std::exception_ptr error) { errors.Process(std::move(error)); });
}

void ApplicationContainer::BindProcessAggregator() {
    _di.BindPerUse<ProcessAggregator, IErrorHandler, IRoutineManager>().As<IProcessAggregator>();
}

void ApplicationContainer::BindSubscribeAggregator() {
    _di.BindPerUse<SubscribeAggregator>();
}

void ApplicationContainer::InitProcessAggregatorFactory() {
    Bind<ProcessAggregatorsFactory>(Resolve<IErrorHandler>(), Resolve<IRoutineManager>())
        .As<IProcessAggregatorsFactory>();
}

void ApplicationContainer::BindResourcesAggregator() {
    // IResourceContextManager is bound only in the next step, which works because it is merely
    // named here and resolved when an aggregator is made.
    _di.BindPerUse<ResourcesAggregator, IResourceContextManager>().As<IResourcesAggregator>();
}

void ApplicationContainer::BindResourceSystem() {
    auto& assets = _world.Get<Assets>();
    auto& aggregators = Resolve<IProcessAggregatorsFactory>();
    auto& resourceSystem = Bind<ResourceSystem>(assets, aggregators).As<IResourceSystem>().Get();
    _di.BindInstance<IResourceContextManager>(MakeGameResourceContexts(resourceSystem, assets, aggregators));
    Bind<ShaderPrewarmTool>(_world, Resolve<IResourceContextManager>());
}

void ApplicationContainer::InitGui() {
    InstallGui(_di, _world);
}

void ApplicationContainer::InitSceneLoader() {
    Bind<SceneLoader>(GuiManager(), _world.Get<Assets>(), _world.Get<ApplicationCallbacks>(),
                      Resolve<IProcessAggregatorsFactory>())
        .As<ISceneLoader>();
}

void ApplicationContainer::InitDebugSection() {
    Bind<WorldBuildInfo>(_world).As<IBuildInfo>();
    Bind<DebugInfoManager>(GuiManager()).As<IDebugInfoManager>();
}

void ApplicationContainer::InitSounds() {
    Bind<EventAudioSoundService>(_world).As<ISoundService>();
}

void ApplicationContainer::BindNotifications() {
    Bind<EngineMobileNotificationService>(*_world.Get<MobileServices>().notifications).As<INotificationService>();
    // The scheduler is made on first use, so the player manager and the locked content manager,
    // which this method does not bind, need not exist yet.
    _di.BindSingle<NotificationsScheduler, IPlayerManagerHighLevel, ILocalizationManager, ILockedContentManager,
                   INotificationService>()
        .As<INotificationsScheduler>();
}

// Made on first use, once the meta client has bound the server's time.
void ApplicationContainer::BindCalendarStorage() {
    // A factory is used because Preferences comes from the world and not from the container. It
    // captures this, so the application container must still exist at the first use.
    _di.BindSingle<VisitedCalendarsStorage>([this](DiContainer& container) {
        return std::make_shared<VisitedCalendarsStorage>(_world.Get<Preferences>(),
                                                         container.Resolve<IDateTimeProvider>());
    });
}

void ApplicationContainer::BindHelpers() {
    Bind<PlayerIconColorProvider>(_world.Get<Assets>()).As<IPlayerIconProvider>();
    _di.BindSingle<MenuHelper>();
    _di.BindSingle<MetaTutorialEventsAggregator>();
    _di.BindSingle<CurrenciesViewService, IGuiManager, IPlayerManagerHighLevel>();
}

void ApplicationContainer::InitMatchMaking() {
    auto& timers = _world.Get<TaskTimers>();
    // The fake is made in both modes. In a simulation it is the matchmaking service itself;
    // otherwise it is one of the two handed to the switchable service.
    auto fake = Bind<FakeMatchMakingService>(timers);
    if (Resolve<GameSettings>().IsSimulation()) {
        const auto& cheat = _world.Get<MatchMakingServiceCheat>();
        // Unset cheat values fall back: no mode gives BeaconRush and a blank map gives
        // VezavidTerminal, while a map that is set is used as it stands.
        fake.As<IMatchMakingService>().Get().SwitchMatchingToConcreteGame(
            MatchedGame::Local(Guid::NewGuid().ToString(), "127.0.0.1", cheat.GameModeOr(Model::GameMode::BeaconRush),
                               Text::IsBlank(cheat.Map) ? "VezavidTerminal" : cheat.Map));
    } else {
        auto real = Bind<MatchMakingService>(Resolve<IMetaApi>().MatchMaking(),
                                             ClientVersion(ClientSettings::GetCurrentClientVersion(_world)), timers);
        // Only the switchable service is bound as IMatchMakingService in this branch, so that
        // callers resolve it and not the fake or the real one.
        Bind<SwitchableMatchmakingService>(fake.Get(), real.Get()).As<IMatchMakingService>();
    }
}

} // namespace Qel::Lumo::Client
