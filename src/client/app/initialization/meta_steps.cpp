/*
 * Takes the application from having no environment settings to having a signed-in player, in
 * start-up steps that hand their results on through the application's container. The downloaded
 * settings feed the version check and tell the meta client its host. The meta client step builds
 * the transport, the gateway client, the player facade and the squads, then connects. Later steps
 * resolve that facade to lock content, follow tutorials, sign in and set up attention markers.
 * Slow work is a Task that a routine waits for, and reading its result throws its failure, which
 * ends in the step's OnError.
 */
#include "client/app/initialization/meta_steps.h"

#include "backend/host/game_meta.h"
#include "backend/host/local_gateway.h"
#include "backend/storage/sqlite_repositories.h"
#include "client/analytics/attribution_controller.h"
#include "client/analytics/meta_events_forwarder.h"
#include "client/app/debug_info_manager.h"
#include "client/app/launch_options.h"
#include "client/app/loading/loading_steps.h"
#include "client/app/next_frame_transport.h"
#include "client/app/settings/environment_settings.h"
#include "client/app/states/application_state.h"
#include "client/battle/camera_render/shader_prewarm.h"
#include "client/battle/game/common_meta_data.h"
#include "client/battle/game/meta_data_loaders.h"
#include "client/core/application_callbacks.h"
#include "client/core/settings/player_settings.h"
#include "client/core/settings/view_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/view_resolver.h"
#include "client/lobby/guidance/attention_marker_service.h"
#include "client/meta/auth_factor_manager.h"
#include "client/meta/auto_reconnect_meta_api.h"
#include "client/meta/content_locks.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/game_config_cache.h"
#include "client/meta/geo_regions.h"
#include "client/meta/player_manager_high_level.h"
#include "client/meta/player_providers.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "ecs_world/contexts.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/render/renderer.h"
#include "platform/services/mobile_services.h"
#include "platform/services/url_opener.h"
#include "shared/matchmaking/squads/squad_manager.h"

namespace Qel::Lumo::Client {
namespace {

const Logger& Log = InitializationLog;

// Gives an empty list until the facade is ready, because the player state and its configuration
// are read only after that check. Whether an event is active is judged by the facade's own time.
std::vector<std::string> ActiveEvents(const IPlayerManagerHighLevel& playerManager) {
    std::vector<std::string> ids;
    if (playerManager.IsReady()) {
        for (const Model::EventDescription& event : playerManager.PlayerState().Config.Value->Events) {
            if (event.IsActive(playerManager.Now())) {
                ids.push_back(event.Id);
            }
        }
    }
    return ids;
}

/// Steps both once a frame until both have ended. Neither may wait for seconds.
Routine Together(Routine first, Routine second) {
    // The flags keep a routine that has ended from being updated again, as the || below skips the
    // call. If the first ends on frame 3 and the second on frame 5, only the second is stepped on
    // frames 4 and 5, and the whole ends on frame 5.
    bool firstEnded = false;
    bool secondEnded = false;
    while (true) {
        // Both get a time step of zero, so a wait counted in seconds would never run out here.
        firstEnded = firstEnded || first.Update(0);
        secondEnded = secondEnded || second.Update(0);
        if (firstEnded && secondEnded) {
            co_return;
        }
        co_yield NextFrame;
    }
}

} // namespace

InitializeEnvironmentSettingsState::InitializeEnvironmentSettingsState(InitializeApplicationPipeline& pipeline)
    : InitializeAsyncApplicationStateBase(pipeline) {
    // Bound in the constructor and not in InitializationProcess, since Retry runs that routine
    // again and would bind the provider a second time.
    App().Bind<EnvironmentSettingsProvider>(App().Resolve<GameSettings>(), World().Get<TaskTimers>());
}

Routine InitializeEnvironmentSettingsState::InitializationProcess() {
    const Task<EnvironmentSettings> download = App().Resolve<EnvironmentSettingsProvider>().GetEnvironmentSettings();
    co_yield WaitWithRoutine(download);
    // Result throws if the download failed, so neither kind of settings is bound until there is
    // something to bind, and a retry starts from the same state as the first try.
    App().Bind<CurrentClientEnvironmentSettings>(download.Result(), ClientSettings::GetCurrentPlatformId(),
                                                 ClientSettings::GetCurrentClientVersion(World()));
    App().Bind<EnvironmentSettings>(download.Result());
}

void InitializeEnvironmentSettingsState::OnError(const std::exception_ptr&) {
    Processes().Register(
        GuiManagerErrorDialogExtensions::ShowDisconnectDialog(App().GuiManager(), [this] { Retry(); }));
}

Routine InitializeMetaDataFromAssetsState::InitializationProcess() {
    auto& resources = App().Resolve<IResourceContextManager>();
    // The loaders below read from the battle resources, so these must have arrived before the
    // pipeline is made.
    co_yield DownloadContext(resources, ResourcesContextsMap::Battle, FullName());

    // Shared, because the contexts outlive this routine: the pipeline fills them, and the
    // DefaultCommonMetaData bound at the end keeps them for the battles.
    const auto contexts = std::make_shared<Contexts>();
    MetaIdProvider ids;
    const auto pipeline = CreateLoadMetaPipeline(*contexts, ids, World(), resources);
    pipeline->Initialize();

    Log.Info("Start unload resources");
    // The driver compiles what the loading screen and the battle draw in the second that is waited here anyway, while
    // the resources are released, one a frame.
    const double waitStart = World().Time().unscaledNow;
    // Without a renderer in the world there is nothing to prepare shaders for, so an empty routine
    // takes the place of the prewarming.
    Routine prewarm = World().Find<Renderer>() != nullptr
                          ? App().Resolve<ShaderPrewarmTool>().Prewarm(ResourcesContextsMap::Battle)
                          : Routine();
    co_yield Together(pipeline->ReleaseResources(), std::move(prewarm));
    // Only the rest of the second is waited. If the release and the prewarming took 0.3 seconds,
    // 0.7 remain; if they took 1.4, the difference is negative and max turns it into no wait.
    co_yield RoutineSystemWaitForSeconds(
        std::max(0.0, Delays::OneSecond.Seconds - (World().Time().unscaledNow - waitStart)));
    Log.Info("Finish unload resources");
    App().Bind<DefaultCommonMetaData>(contexts, ids.Next()).As<ICommonMetaData>();
}

InitializationResolution CheckClientVersionState::Handle() {
    const std::string version = ClientSettings::GetCurrentClientVersion(World());
    Log.Info("Current client version: {0}", version);
    const auto refusal = CheckVersionDialogOptions::For(App().Resolve<EnvironmentSettings>(),
                                                        ClientSettings::GetCurrentPlatformId(), version);
    if (!refusal) {
        return InitializationResolution::GoToNextState;
    }

    constexpr ShowDialogOptions Options = ShowDialogOptions::ScreenOptionWithInputBlock;
    _background = GuiManagerCompanion::CreateDialog<GuiControllerEmpty>(App().GuiManager(),
                                                                        GuiMap::TornBackgroundDialog, Options);
    _dialog =
        GuiManagerCompanion::CreateDialog<GuiControllerPopUpDialog>(App().GuiManager(), GuiMap::PopUpDialog, Options);
    // The dialog stays up after its button is pressed. The step answers Wait and nothing in it
    // moves the pipeline on, so a player who comes back from the link finds the same refusal.
    _dialog->AutoClose = false;
    _dialog->SetupWithLocalizationKey(refusal->title, refusal->message, refusal->button);
    // The link is copied into the handler, because refusal is a local that is gone by the time the
    // button is pressed.
    _subscriptions.ListenEvent(_dialog->OnActionButtonClicked,
                               [this, link = refusal->link] { World().Get<IUrlOpener>().Open(link); });
    return InitializationResolution::Wait;
}

void CheckClientVersionState::Exit() {
    GuiHelper::CloseDialog(_dialog);
    GuiHelper::CloseDialog(_background);
    _subscriptions.Unsubscribe();
}

Routine InitializeMetaClientState::InitializationProcess() {
    // A try again after a failure finds them bound.
    if (!App().Di().Has<Engine::GatewayClient>()) {
        BindMetaApi();
        BindFacade();
        BindSquads();
    }
    const Task<> connection = App().Resolve<Engine::GatewayClient>().Connect();
    co_yield WaitWithRoutine(connection);
    // Read only for its exception: a failed connection throws here and so reaches OnError, instead
    // of letting the pipeline go on unconnected.
    connection.Result();
}

// Chooses between three answers. A damaged store of saved players is set aside and the step is
// tried again without it. A failed connection to a remote gateway offers another try or offline
// play. Any other failure with the in-process gateway shows the general error, and nothing here
// retries.
void InitializeMetaClientState::OnError(const std::exception_ptr& error) {
    using namespace GuiManagerErrorDialogExtensions;
    const std::filesystem::path& dataFolder = App().Resolve<LaunchOptions>().dataFolder;
    if (ExceptionAs<Backend::DamagedStoreException>(error)) {
        // This comes before the dialog, which tells the player where the file went, and before
        // Retry, which would otherwise open the same damaged file again.
        const std::filesystem::path aside = Backend::SetAsideDamagedStore(dataFolder);
        Log.Warn("Saved players set aside (file={0},set_aside_as={1})", Backend::StoreFileIn(dataFolder).string(),
                 aside.string());
        Processes().Register(ShowDamagedSaveDialog(App().GuiManager(), Backend::StoreFileIn(dataFolder).string(),
                                                   aside.string(), [this] { Retry(); }));
    } else if (!App().Resolve<GameSettings>().inProcessGateway) {
        const auto& environment = App().Resolve<CurrentClientEnvironmentSettings>();
        Processes().Register(ShowNoHostDialog(
            App().GuiManager(), Format("{0}:{1}", environment.MetaGatewayHost, environment.MetaGatewayPort),
            [this](bool isOffline) {
                // The switch is made before Retry, so that the new Connect already goes through
                // the local transport.
                if (isOffline) {
                    PlayOffline();
                }
                Retry();
            }));
    } else {
        Processes().Register(ShowGeneralError(App().GuiManager()));
    }
}

void InitializeMetaClientState::PlayOffline() const {
    Log.Info("Playing offline");
    // Must be set before CreateTransport is called below, since that reads this flag to choose
    // which kind of transport to make.
    App().Resolve<GameSettings>().inProcessGateway = true;
    // A room of the host that is not there can't be joined either.
    App().Resolve<LaunchOptions>().quickStart = {};
    // The gateway client, the session and the API above it stay bound as they are; only the
    // transport underneath them is exchanged.
    App().Resolve<SwitchableTransport>().SwitchTo(CreateTransport());
}

// Makes either a local or a network transport, depending on inProcessGateway. The local branch
// also binds the gateway and a game server client in the container, so it is more than a plain
// factory and should run once at most with success.
std::shared_ptr<Engine::IGatewayTransport> InitializeMetaClientState::CreateTransport() const {
    if (App().Resolve<GameSettings>().inProcessGateway) {
        const Backend::GameMeta game = Backend::LoadGameMeta(World().Get<Assets>().Folder());
        const auto& launch = App().Resolve<LaunchOptions>();
        const auto local =
            Backend::OpenLocalGateway(launch.dataFolder, game, App().Resolve<GameSettings>().simulationHost);
        // Bound only after the local gateway has opened. If opening throws on a damaged store,
        // nothing has been bound yet and the retry can run this from the start.
        App().Bind<InProcessGameServerClient>(local, World().Get<TaskTimers>()).As<IGameServerClient>();
        // The squads' debug dialog acts in its lobbies as invented players.
        App().Di().BindInstance(local);
        std::shared_ptr<Engine::IGatewayTransport> server = local;
        if (launch.interceptsLocalGateway) {
            // The launch options may wrap the server or put another in its place. Only the
            // transport path sees that; the two bindings above keep the gateway itself.
            server = launch.interceptsLocalGateway(std::move(server));
        }
        return std::make_shared<NextFrameTransport>(std::move(server), World().Get<TaskTimers>());
    }
    const auto& environment = App().Resolve<CurrentClientEnvironmentSettings>();
    Log.Info("Meta initialized (host={0},port={1})", environment.MetaGatewayHost, environment.MetaGatewayPort);
    return std::make_shared<Engine::GatewayTransport>(
        Engine::GatewayTransportOptions{.Host = environment.MetaGatewayHost, .Port = environment.MetaGatewayPort});
}

Engine::IGatewayClientConfigCache& InitializeMetaClientState::BindConfigCache() const {
    const auto& settings = App().Resolve<GameSettings>();
    // The in-process server numbers its configurations itself, and has them at hand anyway.
    if (settings.inProcessGateway) {
        return Engine::NullGatewayClientConfigCache::Instance();
    }
    return App()
        .Bind<GameConfigCache>(App().Resolve<LaunchOptions>().dataFolder / "configs_cache", settings.environment)
        .Get();
}

// Builds from the bottom up, because each constructor takes the layers below it: the transport,
// then the gateway client, then the session, then the API that reconnects.
void InitializeMetaClientState::BindMetaApi() {
    // First, since opening the saved players may fail, and the step then begins again.
    std::shared_ptr<Engine::IGatewayTransport> server = CreateTransport();
    auto& mainThread =
        App().Bind<MainThreadActionsQueue>(App().Resolve<ITimeProvider>()).As<IMainThreadActionsQueue>().Get();
    // The client and the session get the same cache, so both work with one store of
    // configurations.
    Engine::IGatewayClientConfigCache& cache = BindConfigCache();
    // Wrapped and bound under its own type, so that PlayOffline can find it later and change the
    // transport inside without rebuilding the client.
    const auto transport = std::make_shared<SwitchableTransport>(std::move(server));
    App().Di().BindInstance(transport);
    auto& client = App()
                       .Bind<Engine::GatewayClient>(transport, Engine::JsonSerializer::Instance(),
                                                    Engine::NullCommandsReliableQueue::Instance(), cache)
                       .Get();
    auto& session = App().Bind<Engine::PlayerManager>(client, cache).Get();
    auto& metaApi = App()
                        .Bind<AutoReconnectMetaApi>(*transport, client, session, World().Get<TaskTimers>(), mainThread)
                        .As<IMetaApi>()
                        .Get();
    // Kept in a member, since the quit event may come long after this method has returned.
    _disposeOnQuit =
        World().Get<ApplicationQuitEventProvider>().AppQuit.Subscribe({&metaApi, &AutoReconnectMetaApi::Dispose});
    App().Resolve<IAuthFactorManager>().SetGatewayClient(client);
    App().Bind<PlayersProvider>(metaApi);
}

void InitializeMetaClientState::BindFacade() const {
    auto& preferences = World().Get<Preferences>();
    // Only made here. Its Initialize runs in AuthorizePlayerState, once the player has signed in.
    auto& serverTime =
        App().Bind<DateTimeProvider>(App().Resolve<Engine::GatewayClient>()).As<IDateTimeProvider>().Get();
    auto& players = App().Bind<LumoPlayerManager>(App().Resolve<IMetaApi>()).Get();
    auto& forwarder = App()
                          .Bind<PlayerMetaAnalyticsEventsForwarder>(App().Resolve<GameSettings>().environment,
                                                                    preferences, App().Analytics())
                          .Get();
    auto& facade =
        App()
            .Bind<PlayerManagerHighLevel>(players, App().GuiManager(), App().Resolve<IProcessAggregatorsFactory>(),
                                          forwarder, serverTime, World().Get<ApplicationCallbacks>())
            .As<IPlayerManagerHighLevel>()
            .Get();
    // The resolver gets a function and not a list, so the active events are worked out afresh from
    // the facade's current state each time it is called. The facade is captured by reference and
    // must live as long as the resolver may call this.
    App().Resolve<IGuiViewResolver>().Setup([&facade] { return ActiveEvents(facade); });
    App().Bind<UserPrefs>(preferences, facade);
}

void InitializeMetaClientState::BindSquads() const {
    auto& assets = World().Get<Assets>();
    auto& facade = App().Resolve<IPlayerManagerHighLevel>();
    const SquadsSettings& settings = App().Di().BindInstance(assets.Load<SquadsSettings>(SquadsSettings::Path)).Get();
    App().Di().BindSingle<EmptySquadProvider>(
        [&](DiContainer&) { return std::make_shared<EmptySquadProvider>(facade, settings.MaxMembers); });

    // Both branches bind ISquadManager, so code that resolves it, such as the recent teammates
    // below, needs no check of its own for the disabled feature.
    if (App().Resolve<CurrentClientEnvironmentSettings>().IsFeatureDisabled(SquadsFeature::Name)) {
        App().Bind<SquadManagerDisabled>().As<ISquadManager>();
    } else {
        // The four values are given by position, so their order here must match that of
        // SquadTimeouts.
        const SquadTimeouts timeouts{settings.IncomeInviteTimeout(), settings.OutcomeInviteTimeout(),
                                     settings.CheckSquadPeriod(), settings.GoToMatchMakingQueueTimeout()};
        App()
            .Bind<SquadManager>(App().Resolve<Engine::GatewayClient>(), App().Resolve<Engine::PlayerManager>(),
                                App().Resolve<ITimeProvider>(), App().Resolve<IMainThreadActionsQueue>(),
                                Engine::DefaultWaitTimeResolverFactory::Instance(), facade, timeouts)
            .As<ISquadManager>();
    }
    App().Bind<RecentTeammatesProvider>(
        App().Resolve<ISquadManager>(), facade, World().Get<Preferences>(),
        assets.Load<RecentTeammatesSettings>(RecentTeammatesSettings::Path)->MaxSavedTeammates);
}

InitializationResolution InitializerFeaturesManagerState::Handle() {
    // Takes the settings that InitializeEnvironmentSettingsState bound for this platform and
    // version, so this step must come after that one.
    App().Bind<FeaturesManager>(App().Resolve<CurrentClientEnvironmentSettings>()).As<IFeaturesManager>();
    return InitializationResolution::GoToNextState;
}

Routine InitializeContentLocker::InitializationProcess() {
    auto& facade = App().Resolve<IPlayerManagerHighLevel>();
    // One object serves in two roles: it is bound by itself for code that asks about tutorial
    // locks, and it is the first of the two sources that the combined LockedContentManager is
    // given.
    const auto tutorial = std::make_shared<TutorialLockedContentManager>(facade, App().Resolve<IMetaApi>(),
                                                                         App().Resolve<GameSettings>().lockedContent);
    App().Di().BindInstance<ITutorialLockedContentManager>(tutorial);
    App()
        .Bind<LockedContentManager>(std::vector<std::shared_ptr<const ILockedContentManager>>{
            tutorial, std::make_shared<LeaguesLockedContentManager>(facade)})
        .As<ILockedContentManager>();
    // This makes the method a coroutine, as the base class expects a Routine. With no yield before
    // it, the work is done in a single update.
    co_return;
}

Routine InitializeTutorials::InitializationProcess() {
    // Made now, so that it hears of it if the next step signs another player in.
    App()
        .Bind<CoreTutorialController>(App().Resolve<IPlayerManagerHighLevel>(), App().Resolve<ManagerPlayerSettings>(),
                                      World().Get<Preferences>())
        .As<ICoreTutorialController>();
    co_return;
}

Routine AuthorizePlayerState::InitializationProcess() {
    auto& facade = App().Resolve<IPlayerManagerHighLevel>();
    auto& identities = App().Resolve<IAuthFactorManager>();
    const Task<SharedPlayer> login = facade.Auth(identities.GetPlayerAuthFactors());
    co_yield WaitWithRoutine(login);
    // A failed sign-in throws here, before the lines below touch the device settings or the
    // analytics, so the id and nickname stored earlier stay as they were.
    const SharedPlayer player = login.Result();

    auto& device = App().Resolve<ManagerPlayerSettings>();
    device.SetId(player->Id());
    device.SetNickName(player->Name());
    Log.Debug("Player authorized (player_name=`{0}`; player_id=`{1}`)", player->Name(), player->Id());
    App().Resolve<IAttributionController>().SetUserId(player->Id());
    identities.SetPlayerManager(facade);
    AnalyticsCompanion::SetPlayerId(App().Analytics(), player->Id());
    AnalyticsCompanion::SetPlayerBattlesCount(App().Analytics(), player->BattlesCount());
    App().Resolve<IDebugInfoManager>().SetPlayerId(player->Id());
    // The step ends only when the clock made in BindFacade has been initialized, so the steps
    // registered after this one start later than that. A failure here also ends in OnError,
    // although the player is signed in by then.
    co_yield App().Resolve<DateTimeProvider>().Initialize();
}

void AuthorizePlayerState::OnError(const std::exception_ptr&) {
    // Shows the error and no more. Nothing here calls Retry, so the pipeline stays at this step.
    Processes().Register(ShowGeneralError(App().GuiManager()));
}

Routine ResolvePreferredGeoRegionsState::InitializationProcess() {
    // Both branches bind IGeoRegionResolver, so the code after them asks for the regions in the
    // same way whether or not the server runs in this process.
    if (App().Resolve<GameSettings>().inProcessGateway) {
        App().Bind<VoidGeoRegionResolver>().As<IGeoRegionResolver>();
    } else {
        auto& endpoints =
            App().Bind<MetaApiPingEndpointsProvider>(App().Resolve<IMetaApi>(), World().Get<TaskTimers>()).Get();
        App().Bind<UdpPingBasedGeoRegionResolver>(endpoints).As<IGeoRegionResolver>();
    }
    const Task<RegionPings> pings = App().Resolve<IGeoRegionResolver>().ResolveRegionsPreferredOrder();
    co_yield WaitWithRoutine(pings);
    // The error is looked at before Result, which would throw it and stop the start-up. A failure
    // is logged instead and the pipeline goes on, as it does for an empty answer.
    if (pings.Error()) {
        Log.Error(pings.Error(), "Can't resolve geo regions");
    } else if (pings.Result().empty()) {
        Log.Info("Geo regions are not defined in that environment");
    } else {
        Log.Info("Region pings: {0}", DescribePings(pings.Result(), ", "));
    }
}

InitializationResolution InitializeAttentionMarkerServiceState::Handle() {
    // Needs the facade from InitializeMetaClientState and the tutorial locks from
    // InitializeContentLocker, so it has to stay behind both in the pipeline.
    App()
        .Bind<AttentionMarkerService>(AttentionMarkerService::Services{
            App().Di(), App().Resolve<IPlayerManagerHighLevel>(), App().Resolve<IResourceContextManager>(),
            App().Resolve<VisitedCalendarsStorage>(), App().Resolve<ITutorialLockedContentManager>()})
        .As<IAttentionMarkerService>()
        .Get()
        .Activate();
    return InitializationResolution::GoToNextState;
}

} // namespace Qel::Lumo::Client
