#pragma once

#include "client/core/resources/loading_operation.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

/// One step of a scene load. The steps share the loading screen's progress by weight.
class ILoadingStep {
public:
    virtual ~ILoadingStep() = default;

    /// Starts the step.
    virtual std::shared_ptr<ILoadingOperation> Loading() = 0;
    virtual float Weight() const = 0;
};

/// A routine as a step, for one load. If it throws, the step fails and the scheduler reports the exception.
class IEnumeratorLoadingStep final : public ILoadingStep {
public:
    IEnumeratorLoadingStep(IProcessAggregator& processAggregator, Routine enumerator, float weight)
        : _processAggregator(processAggregator), _enumerator(std::move(enumerator)), _weight(weight) {}

    std::shared_ptr<ILoadingOperation> Loading() override;
    float Weight() const override { return _weight; }

private:
    IProcessAggregator& _processAggregator;
    Routine _enumerator;
    float _weight;
    std::shared_ptr<LoadingOperation> _loadingOperation = std::make_shared<LoadingOperation>();
};

} // namespace Qel::Lumo::Client
