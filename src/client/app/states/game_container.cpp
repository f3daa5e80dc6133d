/*
 * Puts a battle together in the loaded scene and takes it apart again. The constructor lends a
 * child container to the GUI and the world, and `Initialize` fills it: contexts, views, templates
 * read ahead, then the game manager with its connection, HUD and input, and last the developer
 * console's context. The order matters, since later steps resolve what earlier ones have bound.
 * The destructor goes from the users to the used, and copes with an `Initialize` that stopped
 * halfway.
 */
#include "client/app/states/game_container.h"

#include "base/random.h"
#include "client/app/console/game_console.h"
#include "client/app/launch_options.h"
#include "client/app/states/fight_templates.h"
#include "client/battle/combat_views/bosses/turret_boss_views.h"
#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "client/battle/game/battle_hud_service.h"
#include "client/battle/game/battle_settings.h"
#include "client/battle/game/client_bots.h"
#include "client/battle/game/common_meta_data.h"
#include "client/battle/game/engine_templates_database.h"
#include "client/battle/game/engine_view_service.h"
#include "client/battle/game/game_manager.h"
#include "client/battle/game/input_manager.h"
#include "client/battle/game/network/simulation_connection.h"
#include "client/battle/game/network/udp_connection.h"
#include "client/battle/hud/hud_warm_up.h"
#include "client/battle/hud/window/battle_hud_window.h"
#include "client/core/routines/routine_manager.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/core/utils/platform_helper.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/guidance/meta_tutorial.h"
#include "client/meta/player_facade.h"
#include "client/scene/camera_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/services/application_lifetime.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/resources.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/rules/client_match_systems.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/simulation/game_server_client.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.GameContainer");

// Handed to the view service: 15 seconds on an iPhone, 120 on other platforms, chosen as the code
// is compiled.
constexpr TimeSpan PoolCleanupTimeout =
    TimeSpan::FromSeconds(PlatformHelper::CurrentPlatform == RuntimePlatform::IPhonePlayer ? 15 : 120);
/// Of each zone's tile, made as the battle loads (some 20 K instructions each).
constexpr int TilesMadeAhead = 300;

// Each context has its own `try`, so one that fails does not keep the rest from being emptied. The
// destructor calls this, and an exception that left a destructor would end the process.
void EmptyContexts(const Contexts& contexts) {
    for (ContextBase* context : contexts.allContexts()) {
        Log.Debug("Destroying context: {0}", *context);
        try {
            // Handlers go first, so that the reset does not call into listeners of a battle that
            // is ending.
            context->RemoveAllEventHandlers();
            context->Reset();
        } catch (...) {
            Log.Error(std::current_exception(), "Error on destroy context: {0}", *context);
        }
    }
}

} // namespace

// Screens and scene components resolve from `_di` from here on; the destructor undoes both calls.
GameContainer::GameContainer(ApplicationContainer& app) : _app(app), _di(&app.Di()) {
    _app.GuiManager().SetOverrideContainer(_di);
    _app.World().Lend(_di);
}

GameContainer::~GameContainer() {
    // Systems end while their views exist, and views while their entities do. Only then is anything freed.
    if (_gameManager != nullptr) {
        // The pointer is null if `Initialize` threw before it got to the manager. `_services` owns
        // the object, so it is only disposed here, not deleted.
        _gameManager->Dispose();
    }
    // These are reset by hand because members would otherwise go only after this body, when
    // `_services` has already been disposed.
    _viewService = nullptr;
    _startViews = nullptr;
    _fightTemplates = nullptr;
    WindowManager::Instance(_app.World()).CloseAndDestroyAllWindows();
    _app.World().ReplaceScenes("AfterBattle");
    // There are no contexts if `Initialize` did not get as far as making them.
    if (const auto* contexts = _di.TryResolve<Contexts>()) {
        EmptyContexts(*contexts);
    }
    // The contexts themselves belong to `_services`, so they have to be emptied before this.
    _services.Dispose();

    // `_di` ends with this object, so the world and the GUI must go back to what they used before.
    _app.World().Lend(_app.Di());
    _app.GuiManager().ClearOverrideContainer();
}

void GameContainer::Initialize() {
    SceneWorld& world = _app.World();
    auto& battle = world.Get<GameRoomInfo>();
    const SharedPlayer player =
        _services.Bind<SharedPlayer>(_app.Resolve<IPlayerManagerHighLevel>().SharedPlayerState());
    const InputConfig inputConfig{battle.PcControls ? InputType::Computer : InputType::Mobile};

    // Both are members declared before `_di`, so they outlive the container that refers to them.
    _di.BindReference<IFinishGameService>(_finishGameService);
    _di.BindReference(_inputEvents);
    // The contexts are bound before the views, the connection and the HUD are made.
    Contexts& contexts = CreateContexts();
    MetaTutorialBindService::Bind(_di, world);
    _viewService = std::make_unique<EngineViewService>(_app.Resolve<IResourceContextManager>(),
                                                       _app.Resolve<IProcessAggregatorsFactory>(),
                                                       *player->Config.Value, PoolCleanupTimeout);
    _di.BindReference(*_viewService);
    PreWarmViewPoolSystem::Preload(*_viewService, _app.Resolve<IResourceContextManager>());
    // The HUD reads the screens of play one a frame while the player chooses a robot, 2 to 3 ms each here.
    std::vector<std::string> startViews = HudWarmUp::StartViews(battle.GameMode, battle.SceneName);
    // The views of play are added behind those of the start; the flag is false only in the
    // tutorial.
    std::ranges::move(HudWarmUp::PlayViews(battle.GameMode != Model::GameMode::Tutorial),
                      std::back_inserter(startViews));
    std::vector<std::string> fightTemplates = FightTemplates(*player->Config.Value, world.Get<Assets>());
    // A map's boss is read as the battle begins, and its panel as it wakes: 5 to 12 M instructions in one frame each.
    if (const auto* boss = world.FindFirst<BigTurretBossDescription>(Inactive::Include)) {
        // Only a map with a boss in its scene adds these, even if the boss is still inactive.
        startViews.emplace_back(GuiMap::BossHealthHudPanel);
        fightTemplates.insert(fightTemplates.end(), {boss->Model().path, boss->AiBehaviour().path});
    }
    _startViews = std::make_unique<TemplateWarmUp>(_app.Resolve<IResourceContextManager>(),
                                                   ResourcesContextsMap::CommonUi, std::move(startViews));
    _startViews->LoadAll();
    // The list is copied here, not moved like `startViews`, because the tiles below need it too.
    _fightTemplates = std::make_unique<TemplateWarmUp>(_app.Resolve<IResourceContextManager>(),
                                                       ResourcesContextsMap::Battle, fightTemplates);
    _fightTemplates->LoadAll();
    // This follows `LoadAll`, so the files are already read. At 300 tiles of some 20 K
    // instructions, each zone costs about 6 M here instead of in the fight.
    DamageZoneElementPool::MakeAheadOf(world, fightTemplates, TilesMadeAhead);

    // The braced values are evaluated from top to bottom, and many of them bind a service as they
    // go. The HUD is therefore initialized after the connection exists but before the camera, the
    // input and the bots are bound, so moving a line can change what a service finds.
    _gameManager =
        &Bind<GameManager>(BattleServices{
                               .world = world,
                               .container = _di,
                               .battle = battle,
                               .playerId = PlayerId(player->Id()),
                               .playerName = player->Name(),
                               .gameConfig = player->Config,
                               .gameSettings = _app.Resolve<GameSettings>(),
                               .aimSettings = _services.Bind(world.Get<Assets>().Load<AimSettings>(AimSettings::Path)),
                               .contexts = contexts,
                               .connection = CreateConnection(),
                               .views = *_viewService,
                               .hud = ShowHud(),
                               .camera = Bind<CameraManager>(world, contexts, inputConfig).Get(),
                               .input = Bind<InputManager>(inputConfig, contexts).Get(),
                               .inputEvents = _inputEvents,
                               .bots = Bind<ManagerClientBots>(contexts.client()).As<IBotManager>().Get(),
                               .playerActor = Bind<PlayerActorReceiver>().As<IPlayerActorReceiver>().Get(),
                               .warmUp = Bind<ClientWarmUpService>().As<IClientWarmUpService>().Get(),
                               .finishGame = _finishGameService,
                           })
             .Get();

    // This has to come after the game manager's services, because it resolves the bots, the actor
    // receiver, the connection and the camera that were bound among them.
    Bind<GameDevelopersContextInitializer>(
        _app.Resolve<IManagerDevelopersConsole>(),
        GameDeveloperConsoleContext::Services{
            .world = world,
            .container = _di,
            .contexts = contexts,
            .botManager = _di.Resolve<IBotManager>(),
            .finishGameService = _finishGameService,
            .playerActorReceiver = _di.Resolve<IPlayerActorReceiver>(),
            .connection = _di.Resolve<GameDeveloperConnection>(),
            .routineManager = _app.Resolve<IRoutineManager>(),
            .resourceContextManager = _app.Resolve<IResourceContextManager>(),
            .database = Bind<EngineTemplatesDatabaseService>(std::string(ResourcesContextsMap::Battle),
                                                             _app.Resolve<IResourceContextManager>())
                            .As<IDatabaseService>()
                            .Get(),
            .soundService = _app.Resolve<ISoundService>(),
            .camera = _di.Resolve<CameraManager>()});

    auto& lifetime = world.Get<ApplicationLifetime>();
    // The frame pacing is set last, so a battle that fails to build leaves it as it was.
    lifetime.verticalSync = false;
    lifetime.targetFrameRate = _app.Resolve<ManagerPlayerSettings>().InGameFps();
}

Contexts& GameContainer::CreateContexts() {
    Contexts& contexts = Bind<Contexts>().Get();
    // The common data is copied in before anyone else gets the contexts.
    _app.Resolve<ICommonMetaData>().CopyTo(contexts);
    contexts.client().SetAnalyticsClient({&_app.Analytics()});
    return contexts;
}

IClientToServerConnection& GameContainer::CreateConnection() {
    // The room's connection is made first, as the argument, and then wrapped. The wrapper is bound
    // under its own type too, which the console's context resolves.
    return Bind<GameDeveloperConnection>(CreateServerConnection()).As<IClientToServerConnection>().Get();
}

IClientToServerConnection& GameContainer::CreateServerConnection() {
    const auto& battle = _app.World().Get<GameRoomInfo>();
    // Without a simulation the battle runs over UDP at the address in `GameRoomInfo`; otherwise
    // the room runs in this process.
    if (battle.LocalNetworkSimulation == SimulationKind::None) {
        return Bind<UdpClientToServerConnection>(UdpEndpoint{battle.ServerAddress, battle.ServerPort}).Get();
    }
    // A blank room id gets a fresh GUID, so simulated rooms do not share an id.
    const GameId gameId(Text::IsBlank(battle.RoomId) ? Guid::NewGuid().ToString("N") : battle.RoomId);
    auto connection = SimulationConnection::Create(
        gameId, battle, _app.Resolve<IPlayerManagerHighLevel>().PlayerState(), _app.Resolve<LumoPlayerManager>(),
        _app.Di().TryResolve<IGameServerClient>(), _app.Resolve<LaunchOptions>().allowsBattleCheats);
    // Ownership becomes shared because both `RoomSettling` and `_services` are given the
    // connection.
    std::shared_ptr<InProcConnection> shared(std::move(connection));
    _app.World().Provide(std::make_shared<RoomSettling>(shared));
    return _di.BindReference(_services.Bind<InProcConnection>(std::move(shared))).Get();
}

EngineBattleHudService& GameContainer::ShowHud() {
    const auto* window = WindowManager::Instance(_app.World()).ShowWindow<BattleHudWindow>();
    // Throwing here leaves `_gameManager` null, which the destructor allows for.
    if (window == nullptr) {
        throw LumoException("The battle's windows pack has no HUD window");
    }
    auto& hud = window->Object().Get<EngineBattleHudService>();
    // The HUD is initialized before the game manager receives it.
    hud.InitWith();
    return hud;
}

} // namespace Qel::Lumo::Client
