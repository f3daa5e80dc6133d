/*
 * Runs loading work as routines and reports the outcome through an operation that the caller can
 * poll. `Loading` makes a fresh operation, wraps the derived step's `Work` in `Perform` and
 * registers that with the process aggregator. Errors leave `Work` as exceptions and end in
 * `Perform`, which turns them into a failed status.
 */
#include "client/app/loading/loading_steps.h"

#include "client/core/state_machine.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.LoadingStep");

// Advances `work` by hand, one update a frame, because a `catch` around it must cover each update.
// Progress is not reported in between: it jumps to 1 at the end.
Routine Perform(Routine work, std::shared_ptr<LoadingOperation> operation, const IProcessAggregator& processes) {
    try {
        while (!work.Update(processes.DeltaTime())) {
            co_yield NextFrame;
        }
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error in a loading step");
        operation->CompleteFail();
        co_return;
    }
    operation->Progress().Set(1);
    operation->CompleteSuccess();
}

} // namespace

Routine DownloadContext(IResourceContextManager& contexts, std::string contextName, std::string requester) {
    const auto download = contexts.DownloadContext(contextName);
    co_yield WaitForOperation(download);
    if (download->Status() == LoadingStatus::Failed) {
        throw Exception(Format("{0}. Failed load context: {1}", requester, contextName));
    }
}

std::shared_ptr<ILoadingOperation> RepeatableLoadingStep::Loading() {
    // Only a running operation blocks a new start; a finished or failed one is replaced below.
    if (_operation && _operation->Status() == LoadingStatus::Loading) {
        throw InvalidOperationException(Name() + ". Already start loading");
    }
    _operation = std::make_shared<LoadingOperation>();
    _processes.Register(Perform(Work(), _operation, _processes));
    return _operation;
}

std::string RepeatableLoadingStep::Name() const {
    return ShortNameOf(typeid(*this));
}

Routine LoadSceneStep::Work() {
    const auto request = _assets.RequestScene(_sceneName, _mode);
    while (!request->isDone) {
        co_yield NextFrame;
    }
    if (request->error) {
        std::rethrow_exception(request->error);
    }
    _assets.UnloadUnused();
}

Routine ReleaseAssetsLoadingStep::Work() {
    // Released first, so that assets held only by these contexts count as unused when
    // `UnloadUnused` runs.
    for (const std::string& name : _contextNames) {
        _contexts.ReleaseContext(name);
    }
    co_yield NextFrame;
    _assets.UnloadUnused();
}

Routine DownloadResourcesContextsLoading::Work() {
    for (const std::string& name : _contextNames) {
        co_yield DownloadContext(_contexts, name, Name());
    }
}

} // namespace Qel::Lumo::Client
