/*
 * Changes scenes behind a loading screen by running a list of steps in order. `StartLoad` opens
 * the screen, builds the list, gives the step weights to the progress calculator and registers the
 * `Load` routine, which starts each step, polls it every frame and reports to the application's
 * callbacks. `_operation` is set only while a load runs and so doubles as the guard against a
 * second one. The screen stays open afterwards until `FinishLoading` or the next `StartLoad`.
 */
#include "client/app/loading/scene_loader.h"

#include <numeric>

#include "base/clock.h"
#include "client/core/application_callbacks.h"
#include "client/core/state_machine.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::string_view FullName = "Qel.Lumo.Client.SceneManagement.SceneLoader";
const Logger Log(FullName);

constexpr const char* StepFinishedSuccess = "success";
constexpr const char* StepFinishedFail = "fail";
constexpr const char* StepInProgress = "loading";

constexpr TimeSpan SlowStepReportPeriod = TimeSpan::FromSeconds(5);
constexpr float EmptySceneWeight = 20;
constexpr float TargetSceneWeight = 100;

} // namespace

// Adds the full weights of the earlier steps to the done part of the current one. With weights 20,
// 30 and 100, step 1 at 0.5 gives (20 + 15) / 150, about 0.23. An empty list has a total of 0 and
// returns early, before the clamp would get an upper bound of -1.
float ProgressLoadingCalculator::GetTotalProgress(int currentStepIndex, float stepProgress) const {
    const float total = std::accumulate(_weights.begin(), _weights.end(), 0.0F);
    if (total <= 0) {
        return 0;
    }
    const auto current = _weights.begin() + std::clamp(currentStepIndex, 0, static_cast<int>(_weights.size()) - 1);
    return (std::accumulate(_weights.begin(), current, 0.0F) + std::clamp(stepProgress, 0.0F, 1.0F) * *current) / total;
}

SceneLoader::SceneLoader(IGuiManager& guiManager, Assets& assets, const ApplicationCallbacks& callbacks,
                         IProcessAggregatorsFactory& aggregators)
    : _guiManager(guiManager), _assets(assets), _callbacks(callbacks), _processes(aggregators.Create()) {}

std::shared_ptr<ILoadingOperation> SceneLoader::StartLoad(SceneLoadingDescription description) {
    if (_operation) {
        throw InvalidOperationException(Format("{0}. loading in process.", FullName));
    }
    // The screen of the previous load may still be open, and its pointer is overwritten next.
    FinishLoading();
    _loadingScreen =
        GuiManagerCompanion::CreateScreen<GuiControllerLoadingScreen>(_guiManager, description.ViewLoadingName);
    if (description.GameMode) {
        _loadingScreen->SetGameMode(*description.GameMode);
    }

    LoadingSteps steps;
    steps.push_back(std::make_unique<LoadSceneStep>(*_processes, _assets, "EmptyScene", EmptySceneWeight));
    std::ranges::move(description.StepsBeforeLoadingTargetScene, std::back_inserter(steps));
    steps.push_back(std::make_unique<LoadSceneStep>(*_processes, _assets, description.SceneName, TargetSceneWeight));
    std::ranges::move(description.StepsAfterLoadingTargetScene, std::back_inserter(steps));

    // Taken from the finished list, because `Load` uses one index for both the step and its
    // weight.
    std::vector<float> weights;
    std::ranges::transform(steps, std::back_inserter(weights), &ILoadingStep::Weight);
    _calculator.SetWeightSteps(std::move(weights));

    _operation = std::make_shared<LoadingOperation>();
    // The steps and the name go in by value: the routine runs on after `description` is gone.
    _processes->Register(Load(std::move(steps), description.SceneName));
    return _operation;
}

void SceneLoader::FinishLoading() {
    GuiHelper::CloseDialog(_loadingScreen);
}

Routine SceneLoader::Load(LoadingSteps steps, std::string sceneName) {
    for (int index = 0; index < std::ssize(steps); ++index) {
        ILoadingStep& step = *At(steps, index);
        const std::string name = ShortNameOf(typeid(step));
        const Stopwatch total = Stopwatch::StartNew();
        _callbacks.RaiseLoadProcessStepStarted(name);

        const std::shared_ptr<ILoadingOperation> operation = step.Loading();
        // `sinceReport` starts as a copy of `total` but is restarted at each report, while `total`
        // runs on. A step of 12 seconds is thus reported as loading at about 5 and 10 seconds,
        // then once more when it ends.
        for (Stopwatch sinceReport = total; operation->Status() == LoadingStatus::Loading;) {
            ShowProgress(index, operation->Progress().Value());
            if (sinceReport.Elapsed() >= SlowStepReportPeriod) {
                _callbacks.RaiseLoadProcessStepUpdate(name, total.Elapsed(), StepInProgress);
                sinceReport.Restart();
            }
            co_yield NextFrame;
        }

        if (operation->Status() == LoadingStatus::Failed) {
            _callbacks.RaiseLoadProcessStepUpdate(name, total.Elapsed(), StepFinishedFail);
            Log.Error("{0}. Failed loading scene: {1}. Failed step index: {2}. Step: {3}", FullName, sceneName, index,
                      name);
            // The member is cleared before the operation completes, so a listener told of the end
            // can already call `StartLoad` again.
            std::exchange(_operation, nullptr)->CompleteFail();
            co_return;
        }
        ShowProgress(index, 1);
        _callbacks.RaiseLoadProcessStepUpdate(name, total.Elapsed(), StepFinishedSuccess);
    }
    std::exchange(_operation, nullptr)->CompleteSuccess();
}

void SceneLoader::ShowProgress(int stepIndex, float stepProgress) {
    if (_loadingScreen) {
        _loadingScreen->SetProgress(_calculator.GetTotalProgress(stepIndex, stepProgress));
    }
}

} // namespace Qel::Lumo::Client
