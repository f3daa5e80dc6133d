#pragma once

#include "client/app/states/loading_state.h"

namespace Qel::Lumo::Client {

class GameContainer;

/// A battle, from its loaded scene until somebody asks to leave it.
class GameState final : public BaseApplicationState, public IRequiredLoading {
public:
    explicit GameState(ApplicationContainer& app);
    ~GameState() override;

    LoadingSteps GetUnloadSteps() override;
    LoadingSteps GetStepsBeforeSceneActivation() override;
    LoadingSteps GetStepsAfterSceneActivation() override;

private:
    void CustomEnter() override;
    /// Puts the scenarios that stage this battle into its scene, before the battle is built.
    void PlaceScenarios();
    void CustomExit() override;
    void PostCustomExit() override;
    Routine WaitForExit();

    std::unique_ptr<GameContainer> _container;
};

} // namespace Qel::Lumo::Client
