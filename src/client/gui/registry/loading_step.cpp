#include "client/gui/registry/loading_step.h"

namespace Qel::Lumo::Client {
namespace {

/// Steps the routine by hand, because a nested one's exception cannot be caught.
Routine RunStep(Routine routine, std::shared_ptr<LoadingOperation> operation, const IProcessAggregator* time) {
    try {
        while (routine && !routine.Update(time->DeltaTime())) {
            co_yield NextFrame;
        }
    } catch (const std::exception&) {
        operation->CompleteFail();
        throw;
    }
    operation->CompleteSuccess();
}

} // namespace

std::shared_ptr<ILoadingOperation> IEnumeratorLoadingStep::Loading() {
    _processAggregator.Register(RunStep(std::move(_enumerator), _loadingOperation, &_processAggregator));
    return _loadingOperation;
}

} // namespace Qel::Lumo::Client
