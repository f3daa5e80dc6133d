/*
 * Moves an operation from Loading to its one final status and lets a routine wait for that by
 * polling.
 */
#include "client/core/resources/loading_operation.h"

#include "base/format.h"

namespace Qel::Lumo::Client {

std::shared_ptr<LoadingOperation> LoadingOperation::Succeeded() {
    auto operation = std::make_shared<LoadingOperation>();
    operation->CompleteSuccess();
    return operation;
}

void LoadingOperation::Complete(bool success) {
    using enum LoadingStatus;
    if (_status != Loading) {
        throw Exception(
            Format("You can change operation only {0} -> {1} or {2} -> {3}", Loading, Success, Loading, Failed));
    }
    // Set before the signal, so a handler that reads Status sees the result.
    _status = success ? Success : Failed;
    _onStatusChanged.Raise(_status);
}

Routine WaitForOperation(std::shared_ptr<ILoadingOperation> operation) {
    // Tested before the first yield, so a complete operation costs no frame.
    while (operation->Status() == LoadingStatus::Loading) {
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
