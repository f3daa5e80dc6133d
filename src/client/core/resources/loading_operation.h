#pragma once

#include <memory>

#include "base/signal.h"
#include "client/core/observables/notifier_property.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

/// Work that takes several frames. It may be handed out complete: read `Status` before subscribing.
class ILoadingOperation {
public:
    virtual ~ILoadingOperation() = default;
    virtual LoadingStatus Status() const = 0;
    /// From 0 to 1.
    virtual NotifierProperty<float>& Progress() = 0;
    virtual Signal<LoadingStatus>& OnStatusChanged() = 0;
};

/// The producer's side of an operation. Completing it twice throws.
class LoadingOperation final : public ILoadingOperation {
public:
    static std::shared_ptr<LoadingOperation> Succeeded();

    LoadingStatus Status() const override { return _status; }
    NotifierProperty<float>& Progress() override { return _progress; }
    Signal<LoadingStatus>& OnStatusChanged() override { return _onStatusChanged; }

    void CompleteSuccess() { Complete(true); }
    void CompleteFail() { Complete(false); }
    void Complete(bool success);

private:
    LoadingStatus _status = LoadingStatus::Loading;
    NotifierProperty<float> _progress;
    Signal<LoadingStatus> _onStatusChanged;
};

/// Ends when the operation has failed or succeeded: the caller looks which.
Routine WaitForOperation(std::shared_ptr<ILoadingOperation> operation);

} // namespace Qel::Lumo::Client
