/*
 * Runs the scene load between two states: it joins the old state's unload steps with the next
 * state's own, waits for the loader, then enters the next state or shows an error and quits.
 */
#include "client/app/states/loading_state.h"

#include "platform/services/application_lifetime.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.LoadingState");

}

Routine LoadingState::Load() {
    auto* next = dynamic_cast<IRequiredLoading*>(&Machine().StateOf(*_nextState));
    // This is the target of the last successful load, not always the state just left: a search
    // after a battle comes without a load, so the battle's resources are released here.
    if (_previousState != nullptr) {
        _description.StepsBeforeLoadingTargetScene = _previousState->GetUnloadSteps();
    }
    if (next != nullptr) {
        std::ranges::move(next->GetStepsBeforeSceneActivation(),
                          std::back_inserter(_description.StepsBeforeLoadingTargetScene));
        _description.StepsAfterLoadingTargetScene = next->GetStepsAfterSceneActivation();
    }

    const std::string sceneName = _description.SceneName;
    const auto load = App().Resolve<ISceneLoader>().StartLoad(std::exchange(_description, {}));
    co_yield WaitForOperation(load);

    if (load->Status() == LoadingStatus::Success) {
        _previousState = next;
        Machine().ToState(*_nextState);
    } else {
        Log.Error("Failed load: {0}. Transition to state: {1}", sceneName, ShortNameOf(*_nextState));
        co_yield ShowGeneralError(App().GuiManager());
        App().World().Get<ApplicationLifetime>().Quit();
    }
}

} // namespace Qel::Lumo::Client
