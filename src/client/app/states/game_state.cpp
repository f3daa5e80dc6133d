/*
 * Runs a battle from the load of its scene to the choice of what follows it. The load first takes
 * the steps for before and after scene activation, which bring in the battle's resources, windows,
 * shader data and quality settings. Entry then starts the music, places the scenarios, builds the
 * container and registers a routine that asks the container's finish service each frame whether to
 * leave. That routine leads either to the search for another battle or to the lobby, and the
 * unload steps run later, as part of the next scene load.
 */
#include "client/app/states/game_state.h"

#include "client/app/states/game_container.h"
#include "client/app/states/lobby_state.h"
#include "client/app/states/match_making_states.h"
#include "client/app/states/working_states.h"
#include "client/battle/camera_render/shader_prewarm.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/registry/window_manager.h"
#include "client/lobby/flow/battle_visited_helper.h"
#include "client/meta/match_making_service.h"
#include "platform/assets/assets.h"
#include "platform/render/renderer.h"
#include "shared/bots/scenario.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float LightStepWeight = 10;
constexpr float ReleaseWeight = 50;
constexpr float PrewarmWeight = 100;
constexpr float DownloadWeight = 200;

// Hands the routine to the aggregator and ends a frame later, so the loading step built on it does
// not wait for the work it starts. The aggregator is held by reference and must outlive this
// coroutine.
Routine StartInBackground(IProcessAggregator& processes, Routine routine) {
    processes.Register(std::move(routine));
    co_yield NextFrame;
}

Routine ApplySceneAgnosticQuality(GameQualityManager& quality) {
    quality.SetLocation(GameQualityLocation::Battle);
    quality.ApplySceneAgnosticParams();
    co_yield NextFrame;
}

Routine ApplySceneDependentQuality(GameQualityManager& quality) {
    // Gives the newly activated scene one frame before its parameters are applied, and the change
    // one more before the step ends.
    co_yield NextFrame;
    quality.ApplySceneDependentParams();
    co_yield NextFrame;
}

} // namespace

GameState::GameState(ApplicationContainer& app) : BaseApplicationState(app) {}

GameState::~GameState() = default;

LoadingSteps GameState::GetUnloadSteps() {
    LoadingSteps steps;
    steps.push_back(std::make_unique<ReleaseAssetsLoadingStep>(
        App().Resolve<IResourceContextManager>(), Processes(), App().World().Get<Assets>(),
        std::vector<std::string>{ResourcesContextsMap::Battle}, ReleaseWeight));
    return steps;
}

LoadingSteps GameState::GetStepsBeforeSceneActivation() {
    LoadingSteps steps;
    // This step and the next two weigh 10 each and the download 200, so of the 230 in all the
    // download holds about 87 percent.
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(),
        StartInBackground(Processes(), App().Resolve<ShaderPrewarmTool>().PreloadData(ResourcesContextsMap::Battle)),
        LightStepWeight));
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(), ApplySceneAgnosticQuality(App().World().Get<GameQualityManager>()), LightStepWeight));
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(), WindowManager::Instance(App().World()).LoadWindowsPackWithDelay(WindowManager::Battle, false),
        LightStepWeight));
    steps.push_back(std::make_unique<DownloadResourcesContextsLoading>(
        App().Resolve<IResourceContextManager>(), Processes(), std::vector<std::string>{ResourcesContextsMap::Battle},
        DownloadWeight));
    return steps;
}

LoadingSteps GameState::GetStepsAfterSceneActivation() {
    LoadingSteps steps;
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(), ApplySceneDependentQuality(App().World().Get<GameQualityManager>()), LightStepWeight));
    steps.push_back(std::make_unique<IEnumeratorLoadingStep>(
        Processes(), App().Resolve<ShaderPrewarmTool>().Prewarm(ResourcesContextsMap::Battle), PrewarmWeight));
    return steps;
}

void GameState::CustomEnter() {
    App().Resolve<BattleVisitedHelper>().WasInBattleInThisSession = true;
    auto& sound = App().Resolve<ISoundService>();
    sound.StopAll(nullptr);
    sound.PlayMusic(UIMusicTypes::Battle);

    PlaceScenarios();
    // The container must exist before WaitForExit is registered, as that routine dereferences it
    // on its first pass.
    _container = std::make_unique<GameContainer>(App());
    _container->Initialize();
    App().Resolve<ISceneLoader>().FinishLoading();
    Processes().Register(WaitForExit());
    if (App().World().Find<Renderer>() != nullptr) {
        Processes().Register(App().Resolve<ShaderPrewarmTool>().PrewarmAfterLoading(ResourcesContextsMap::Battle));
    }
}

void GameState::PlaceScenarios() {
    // A scenario named in the cheat wins over the scene's own: "Duel" gives "Scenarios/Duel", and
    // the scene is not looked up. Without one, the scene name and the environment decide, and if
    // they yield nothing, no scenario is placed.
    const std::string& staged = App().World().Get<MatchMakingServiceCheat>().Scenario;
    const Maybe<std::string> scenarios =
        !staged.empty() ? Maybe<std::string>::Some("Scenarios/" + staged)
                        : ScenarioUtils::GetSceneScenarios(App().World().Get<GameRoomInfo>().SceneName,
                                                           EnumName(App().Resolve<GameSettings>().environment));
    if (scenarios) {
        ScenarioUtils::PlaceScenarios(App().World(), App().World().Get<Assets>().Template(*scenarios));
    }
}

void GameState::CustomExit() {
    App().Resolve<ISoundService>().StopMusic(UIMusicTypes::Battle);
    _container = nullptr;
}

void GameState::PostCustomExit() {
    BaseApplicationState::PostCustomExit();
    App().Resolve<SessionManager>().StartNextFunnel();
}

Routine GameState::WaitForExit() {
    while (!_container->FinishGameService().ExistRequest()) {
        co_yield NextFrame;
    }
    // The answer comes from the container, which CustomExit drops, so it is read before the state
    // change and not touched after it.
    if (_container->FinishGameService().OneMoreGameRequested()) {
        ChangeState<BattleMatchMakingState>();
    } else {
        GoToLobby(Machine(), App());
    }
}

} // namespace Qel::Lumo::Client
