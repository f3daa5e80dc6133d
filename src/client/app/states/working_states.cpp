/*
 * Moves the application from its start into its working phase and picks the first scene there. The
 * working state builds an inner machine, then tries a quick start from the launch options, the
 * tutorial, and last the lobby. The first two leave their battle in the world's `GameRoomInfo`,
 * whose scene name is handed to the loading state before the machine enters it.
 */
#include "client/app/states/working_states.h"

#include "client/app/launch_options.h"
#include "client/app/states/game_state.h"
#include "client/app/states/loading_state.h"
#include "client/app/states/lobby_state.h"
#include "client/app/states/match_making_states.h"
#include "client/app/states/tutorial_start_service.h"
#include "client/core/locked_content.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/application_lifetime.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

void StartApplicationState::CustomEnter() {
    // Must come before the change of state, because the working state resolves its services as
    // soon as it is entered.
    App().InitializeMain();
    ChangeState<WorkingApplicationState>();
}

void WorkingApplicationState::CustomEnter() {
    _innerFsm = std::make_unique<Fsm>();
    // Registered first, because the lobby and matchmaking states below are constructed with a
    // reference to this same object.
    auto& loadingState = _innerFsm->RegistryState(std::make_shared<LoadingState>(App()));
    _innerFsm->RegistryState(std::make_shared<LobbyState>(App(), loadingState));
    _innerFsm->RegistryState(std::make_shared<BattleMatchMakingState>(App(), loadingState));
    _innerFsm->RegistryState(std::make_shared<GameState>(App()));
    // A quick start wins over the tutorial: `TryStart` is then not even called, so a skipped
    // tutorial is not marked as completed on this path.
    if (TryQuickStart()) {
        loadingState.Setup<GameState>(App().World().Get<GameRoomInfo>().SceneName,
                                      GuiMap::LoadingScreens::InitializationLoadingScreen);
        _innerFsm->ToState<LoadingState>();
    } else if (TutorialStartService::TryStart(App().Resolve<IPlayerManagerHighLevel>(),
                                              App().Resolve<ManagerPlayerSettings>(),
                                              App().Resolve<ICoreTutorialController>(), App().Resolve<GameSettings>(),
                                              App().World().Get<GameRoomInfo>())) {
        const std::string& scene = App().World().Get<GameRoomInfo>().SceneName;
        loadingState.Setup<GameState>(scene, GuiMap::LoadingScreens::GetForScene(scene), Model::GameMode::Tutorial);
        _innerFsm->ToState<LoadingState>();
    } else {
        GoToLobby(*_innerFsm, App());
    }
}

bool WorkingApplicationState::TryQuickStart() const {
    const Model::LumoPlayer& player = App().Resolve<IPlayerManagerHighLevel>().PlayerState();
    try {
        return StartGameWithCommandLine::Do(App().Resolve<LaunchOptions>().quickStart, App().World(),
                                            *player.Config.Value);
    } catch (const ArgumentException&) {
        // Only now is there a configuration to check the switches against.
        App().World().Get<ApplicationLifetime>().Fail(std::current_exception());
        return false;
    }
}

void WorkingApplicationState::CustomExit() {
    // The machine is stopped but not released, so `InnerMachine` still has an object to return.
    // Before the first `CustomEnter` it has none.
    _innerFsm->Stop();
}

} // namespace Qel::Lumo::Client
