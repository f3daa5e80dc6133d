#include "client/app/states/working_states.h"

#include "client/app/launch_options.h"
#include "client/app/states/game_state.h"
#include "client/app/states/loading_state.h"
#include "client/app/states/match_making_states.h"
#include "client/meta/locked_content.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/application_lifetime.h"

namespace Qel::Lumo::Client {

void StartApplicationState::CustomEnter() {
    App().InitializeMain();
    ChangeState<WorkingApplicationState>();
}

void WorkingApplicationState::CustomEnter() {
    _innerFsm = std::make_unique<Fsm>();
    auto& loadingState = _innerFsm->RegistryState(std::make_shared<LoadingState>(App()));
    _innerFsm->RegistryState(std::make_shared<HomeState>(App()));
    _innerFsm->RegistryState(std::make_shared<BattleMatchMakingState>(App(), loadingState));
    _innerFsm->RegistryState(std::make_shared<GameState>(App()));
    _innerFsm->ToState<HomeState>();
}

void WorkingApplicationState::CustomExit() {
    _innerFsm->Stop();
}

void HomeState::CustomEnter() {
    if (std::exchange(_wasVisited, true)) {
        App().World().Get<ApplicationLifetime>().Quit();
    } else if (App().Resolve<LaunchOptions>().goesToBattle) {
        App().Resolve<ITutorialLockedContentManager>().UnlockAll();
        GoToMatchController(App()).StartBattle(App().Resolve<IPlayerManagerHighLevel>().PlayerState().CurrentFaction());
        ChangeState<BattleMatchMakingState>();
    }
}

}
