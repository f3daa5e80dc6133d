/*
 * Brings the player into the lobby, keeps its screens running and takes it down when a battle is
 * ready. The load steps fetch the lobby's resources and additive scenes; entry then refreshes the
 * player, builds the lobby's container, points the GUI manager and the world at it, registers the
 * screen states and starts one of them. A request for a battle switches the lobby's own state
 * machine to match making, whose redirect event passes the scene name on to the loading state.
 * Exit undoes the entry and frees what was built at the end of the frame.
 */
#include "client/app/states/lobby_state.h"

#include "client/app/console/meta_console.h"
#include "client/app/console/screens_cheats.h"
#include "client/app/launch_options.h"
#include "client/app/loading/loading_steps.h"
#include "client/app/lobby_container.h"
#include "client/app/settings/environment_settings.h"
#include "client/app/states/game_state.h"
#include "client/app/states/match_making_states.h"
#include "client/core/locked_content.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/registry/gui_map.h"
#include "client/gui/registry/loading_step.h"
#include "client/lobby/flow/lobby_resources_cache.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/main/rate_us.h"
#include "client/meta/auth_factor_manager.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_providers.h"
#include "client/meta/player_queries.h"
#include "client/screens/meta_tutorial.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/services/application_lifetime.h"
#include "shared/foundation/resources.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/squads/i_squad_manager.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float LightStepWeight = 10;
constexpr float ReleaseWeight = 50;
constexpr float DownloadWeight = 200;

/// The additive scenes of the lobby, with their loading weights.
constexpr std::pair<const char*, float> AdditiveScenes[] = {
    {"MainScreenScene", 50},
    {"EmpyrealHangar", 150},
    {"ShopScene", 10},
};

Routine ApplySceneAgnosticQuality(GameQualityManager& quality) {
    quality.SetLocation(GameQualityLocation::Lobby);
    quality.ApplySceneAgnosticParams();
    co_yield NextFrame;
}

} // namespace

const std::vector<std::string> LobbyState::RequiredContexts = {ResourcesContextsMap::Lobby};

LobbyState::LobbyState(ApplicationContainer& app, LoadingState& loadingState)
    : BaseApplicationState(app), _loadingState(loadingState) {}

LobbyState::~LobbyState() = default;

LobbyFsm* LobbyState::Fsm() const {
    return _container ? &_container->Fsm() : nullptr;
}

LoadingSteps LobbyState::GetUnloadSteps() {
    LoadingSteps steps;
    steps.push_back(std::make_unique<ReleaseAssetsLoadingStep>(App().Resolve<IResourceContextManager>(), Processes(),
                                                               App().World().Get<Assets>(), RequiredContexts,
                                                               ReleaseWeight));
    return steps;
}

// The old state's unload steps come ahead of these in the same list. Coming from a battle, that
// makes 50 for its release, then 10 and 200 here, 260 before the scene; the additive scenes add
// 210 after it.
LoadingSteps LobbyState::GetStepsBeforeSceneActivation() {
    LoadingSteps steps;
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(), ApplySceneAgnosticQuality(App().World().Get<GameQualityManager>()), LightStepWeight));
    steps.push_back(std::make_unique<DownloadResourcesContextsLoading>(App().Resolve<IResourceContextManager>(),
                                                                       Processes(), RequiredContexts, DownloadWeight));
    return steps;
}

LoadingSteps LobbyState::GetStepsAfterSceneActivation() {
    LoadingSteps steps;
    for (const auto& [scene, weight] : AdditiveScenes) {
        steps.push_back(std::make_unique<LoadSceneStep>(Processes(), App().World().Get<Assets>(), scene, weight,
                                                        SceneLoadMode::Additive));
    }
    return steps;
}

void LobbyState::CustomEnter() {
    Processes().Register(EnterLobby());
}

Routine LobbyState::EnterLobby() {
    App().World().Get<ApplicationLifetime>().targetFrameRate = App().Resolve<GameSettings>().GetTargetFPS();
    App().Resolve<MenuHelper>().IncrementMenuOpen();

    // What led here may have left a task running that nobody waits for, as the mark of a skipped tutorial or a battle's
    // results. A failed refresh goes on with the player as it was: the facade has shown its own dialog.
    IPlayerManagerHighLevel& playerManager = App().Resolve<IPlayerManagerHighLevel>();
    if (playerManager.IsTaskRunning()) {
        co_yield PlayerManagerExtensions::WaitForTurn(playerManager);
    }
    const Task<SharedPlayer> refresh = playerManager.Get(true, true);
    // The loop looks only at completion and does not ask for the result, so success and failure
    // lead on alike. Nothing of the lobby is built while the refresh is still running.
    while (!refresh.IsCompleted()) {
        co_yield NextFrame;
    }

    _container = std::make_shared<LobbyContainer>(App());
    DiContainer& lobby = _container->Container();
    // CustomExit has to reverse this call and the next one, or the GUI manager and the world would
    // be left pointing at a container that has been disposed.
    App().GuiManager().SetOverrideContainer(lobby);
    App().World().Lend(lobby);
    // The handler uses _matchMaking, which RegisterScreenStates sets further down, so no battle
    // may be requested before that has run.
    _subscriptions.ListenEvent(lobby.Resolve<GoToMatchController>().GoToMatchMakingRequested,
                               [this] { HandOverToMatchMaking(); });
    _metaConsole = std::make_unique<MetaDeveloperConsoleContext>(
        MetaDeveloperConsoleContext::Services{.world = App().World(),
                                              .developersConsole = lobby.Resolve<IManagerDevelopersConsole>(),
                                              .authFactorManager = lobby.Resolve<IAuthFactorManager>(),
                                              .tutorialLockedContent = lobby.Resolve<ITutorialLockedContentManager>(),
                                              .metaTutorialController = lobby.Resolve<IMetaTutorialController>(),
                                              .playerManager = lobby.Resolve<IPlayerManagerHighLevel>(),
                                              .processes = lobby.Resolve<IProcessAggregatorsFactory>(),
                                              .rewardScreensQueue = lobby.Resolve<IRewardScreensQueue>()});
    _screensCheats = std::make_unique<ScreensCheats>(App().World(), lobby.Resolve<IManagerDevelopersConsole>(), lobby,
                                                     lobby.Resolve<IProcessAggregatorsFactory>());

    lobby.Resolve<GuiScreensCache>().Init();
    lobby.Resolve<LobbyResourcesCache>().Init();
    RegisterScreenStates();
    StartScreens();
    lobby.Resolve<RateUsManager>().TryShow();
    App().World().Get<Assets>().UnloadUnused();
    App().Resolve<ISceneLoader>().FinishLoading();
    App().Resolve<ISoundService>().PlayMusic(UIMusicTypes::MainMenu);

    // A run that was asked for a battle plays it at once, as there is nobody to press the lobby's button.
    if (!std::exchange(_wasVisited, true) && App().Resolve<LaunchOptions>().goesToBattle) {
        App().Resolve<ITutorialLockedContentManager>().UnlockAll();
        lobby.Resolve<GoToMatchController>().StartBattle(
            App().Resolve<IPlayerManagerHighLevel>().PlayerState().CurrentFaction());
    }
}

void LobbyState::RegisterScreenStates() {
    LobbyFsm& fsm = _container->Fsm();
    DiContainer& lobby = _container->Container();
    for (const LobbyScreenStateRow& row : LobbyScreenStates()) {
        row.registerIn(fsm, App(), lobby);
    }
    ApplicationContainer& app = App();
    // With the squads feature switched off, the match making state gets a null manager, which it
    // checks before each use.
    ISquadManager* squads = _container->EnvironmentSettings().IsFeatureDisabled(SquadsFeature::Name)
                                ? nullptr
                                : &app.Resolve<ISquadManager>();
    auto matchMaking = std::make_shared<LobbyMatchMakingState>(app, lobby.Resolve<LastBattleInfoProvider>(), squads);
    // The machine keeps the state. This plain pointer is good only as long as the container that
    // holds the machine, so CustomExit clears it.
    _matchMaking = &fsm.Register(LobbyStateId::LobbyMatchMakingState, std::move(matchMaking));
}

// The order of LobbyStartStates is the priority: the first one that is registered is entered and
// the rest are not tried. If none is registered, no screen is started.
void LobbyState::StartScreens() {
    LobbyFsm& fsm = _container->Fsm();
    for (const LobbyStateId start : LobbyStartStates) {
        if (fsm.Has(start)) {
            fsm.ToState(start);
            return;
        }
    }
}

void LobbyState::HandOverToMatchMaking() {
    // The player can cancel a search and start another during one stay. Without the flag the
    // second request would add a second listener, and a single redirect would then call LoadBattle
    // twice.
    if (!std::exchange(_listensToRedirect, true)) {
        _subscriptions.ListenEvent(_matchMaking->OnBattleRedirect,
                                   [this](const GameEventSimpleArg<std::string>& scene) { LoadBattle(scene.Value); });
    }
    _container->Fsm().ToState(LobbyStateId::LobbyMatchMakingState);
}

void LobbyState::LoadBattle(const std::string& sceneName) {
    // The match making state writes the game mode into GameRoomInfo before it raises the redirect,
    // so this reads the mode of the matched game and not the one asked for.
    _loadingState.Setup<GameState>(sceneName, GuiMap::LoadingScreens::GetForScene(sceneName),
                                   App().World().Get<GameRoomInfo>().GameMode);
    ChangeState<LoadingState>();
}

void LobbyState::CustomExit() {
    App().Resolve<ISoundService>().StopMusic(UIMusicTypes::MainMenu);
    // An exit can come while EnterLobby is still waiting for the player, before there is a
    // container, hence the null checks. When there is one, its machine stops first, so the states
    // leave while the lobby's services are still in place.
    if (_container) {
        _container->Fsm().Stop();
    }
    _subscriptions.Unsubscribe();
    // Cleared together with the subscriptions: the next stay has a new match making state, and
    // with the flag still set nobody would listen to its redirect.
    _listensToRedirect = false;
    Processes().UnInit();
    App().GuiManager().ClearOverrideContainer();
    App().World().Lend(App().Di());
    if (_screensCheats) {
        _screensCheats->Dispose();
        App().World().FreeAtEndOfFrame(std::shared_ptr(std::exchange(_screensCheats, nullptr)));
    }
    if (_metaConsole) {
        _metaConsole->Dispose();
        App().World().FreeAtEndOfFrame(std::shared_ptr(std::exchange(_metaConsole, nullptr)));
    }
    if (_container) {
        _container->Dispose();
        // The exit may run inside a handler of one of the lobby's states, which must outlive the call.
        App().World().FreeAtEndOfFrame(std::exchange(_container, nullptr));
    }
    _matchMaking = nullptr;
}

void GoToLobby(Fsm& workingMachine, ApplicationContainer& app) {
    if (app.Resolve<LaunchOptions>().quickStart.IsRequested()) {
        app.World().Get<ApplicationLifetime>().Quit();
        return;
    }
    // Setup must come before the transition, as Load reads the target state and the description
    // once the loading state is entered. The cast relies on the lookup by that very type.
    auto& loading = static_cast<LoadingState&>(workingMachine.StateOf(typeid(LoadingState)));
    loading.Setup<LobbyState>(LobbyState::SceneName, GuiMap::LoadingScreens::InitializationLoadingScreen);
    workingMachine.ToState<LoadingState>();
}

} // namespace Qel::Lumo::Client
