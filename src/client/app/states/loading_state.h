#pragma once

#include "client/app/loading/scene_loader.h"
#include "client/app/states/application_state.h"

namespace Qel::Lumo::Client {

/// A state that takes part in scene loads. Each call gives new steps.
class IRequiredLoading {
public:
    virtual ~IRequiredLoading() = default;
    /// For the load that leads away from it.
    virtual LoadingSteps GetUnloadSteps() = 0;
    virtual LoadingSteps GetStepsBeforeSceneActivation() = 0;
    virtual LoadingSteps GetStepsAfterSceneActivation() = 0;
};

/// Stands between two states that need different scenes. A load that fails shows the error dialog, whose button quits:
/// the old scene is gone by then.
class LoadingState final : public BaseApplicationState {
public:
    explicit LoadingState(ApplicationContainer& app) : BaseApplicationState(app) {}

    /// Says where the next entry leads.
    template <class TNextState>
    void Setup(std::string sceneName, ViewDescription viewName, Maybe<Model::GameMode> mode = {}) {
        _nextState = &typeid(TNextState);
        _description = {std::move(viewName), std::move(sceneName), mode, {}, {}};
    }

private:
    void CustomEnter() override { Processes().Register(Load()); }
    Routine Load();

    const std::type_info* _nextState = nullptr;
    SceneLoadingDescription _description;
    /// Whose resources the last load brought.
    IRequiredLoading* _previousState = nullptr;
};

} // namespace Qel::Lumo::Client
