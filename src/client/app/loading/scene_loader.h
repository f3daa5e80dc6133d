#pragma once

#include "client/app/loading/loading_steps.h"
#include "client/gui/core/dialog_options.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Client {

class ApplicationCallbacks;
class GuiControllerLoadingScreen;
class IGuiManager;

/// One change of scene.
struct SceneLoadingDescription {
    ViewDescription ViewLoadingName;
    std::string SceneName;
    Maybe<Model::GameMode> GameMode;
    LoadingSteps StepsBeforeLoadingTargetScene;
    LoadingSteps StepsAfterLoadingTargetScene;
};

/// Turns the progress of one step into that of a whole load.
class ProgressLoadingCalculator {
public:
    void SetWeightSteps(std::vector<float> weights) { _weights = std::move(weights); }
    /// Both arguments are clamped.
    float GetTotalProgress(int currentStepIndex, float stepProgress) const;

private:
    std::vector<float> _weights;
};

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    /// Opens the loading screen. One load at a time.
    virtual std::shared_ptr<ILoadingOperation> StartLoad(SceneLoadingDescription description) = 0;
    /// Closes the loading screen, which outlasts its load until the next state is ready.
    virtual void FinishLoading() = 0;
};

/// Runs a load's steps one after another, from an empty scene to the target. The first that fails, fails the load.
class SceneLoader final : public ISceneLoader {
public:
    SceneLoader(IGuiManager& guiManager, Assets& assets, const ApplicationCallbacks& callbacks,
                IProcessAggregatorsFactory& aggregators);

    std::shared_ptr<ILoadingOperation> StartLoad(SceneLoadingDescription description) override;
    void FinishLoading() override;

private:
    Routine Load(LoadingSteps steps, std::string sceneName);
    void ShowProgress(int stepIndex, float stepProgress);

    IGuiManager& _guiManager;
    Assets& _assets;
    const ApplicationCallbacks& _callbacks;
    std::shared_ptr<LoadingOperation> _operation;
    std::shared_ptr<GuiControllerLoadingScreen> _loadingScreen;
    ProgressLoadingCalculator _calculator;
    std::unique_ptr<IProcessAggregator> _processes;
};

} // namespace Qel::Lumo::Client
