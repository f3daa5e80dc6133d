/*
 * Defines the units of work that a scene load is put together from: loading a scene, releasing
 * contexts and downloading them. Seen from outside they are alike, with a `Loading` call that
 * returns an operation to watch and a weight; the subclasses differ in their private `Work`
 * routine. The aggregator and services are kept as references, so they must outlive the step.
 */
#pragma once

#include <string>
#include <vector>

#include "client/gui/registry/loading_step.h"
#include "platform/assets/assets.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

using LoadingSteps = std::vector<std::unique_ptr<ILoadingStep>>;

/// Downloads one resource context. `requester` names whoever waits, in the error if it fails.
Routine DownloadContext(IResourceContextManager& contexts, std::string contextName, std::string requester);

/// A step that can be run again once it has ended. If its work throws, that is logged and the step fails.
class RepeatableLoadingStep : public ILoadingStep {
public:
    std::shared_ptr<ILoadingOperation> Loading() final;
    // The step's share in the progress of the whole load, relative to the sum of all weights: 20
    // beside a 100 fills one sixth of the bar.
    float Weight() const final { return _weight; }

protected:
    RepeatableLoadingStep(IProcessAggregator& processes, float weight) : _processes(processes), _weight(weight) {}

    std::string Name() const;

private:
    // Called afresh for each run, so it must leave the members usable: the name lists are read,
    // never moved from.
    virtual Routine Work() = 0;

    IProcessAggregator& _processes;
    float _weight;
    // The latest run, kept after it ends. Empty until the first `Loading`.
    std::shared_ptr<LoadingOperation> _operation;
};

class LoadSceneStep final : public RepeatableLoadingStep {
public:
    LoadSceneStep(IProcessAggregator& processes, Assets& assets, std::string sceneName, float weight,
                  SceneLoadMode mode = SceneLoadMode::Single)
        : RepeatableLoadingStep(processes, weight), _assets(assets), _sceneName(std::move(sceneName)), _mode(mode) {}

private:
    Routine Work() override;

    Assets& _assets;
    std::string _sceneName;
    SceneLoadMode _mode;
};

class ReleaseAssetsLoadingStep final : public RepeatableLoadingStep {
public:
    ReleaseAssetsLoadingStep(IResourceContextManager& contexts, IProcessAggregator& processes, Assets& assets,
                             std::vector<std::string> contextNames, float weight)
        : RepeatableLoadingStep(processes, weight), _contexts(contexts), _assets(assets),
          _contextNames(std::move(contextNames)) {}

private:
    Routine Work() override;

    IResourceContextManager& _contexts;
    Assets& _assets;
    std::vector<std::string> _contextNames;
};

// Downloads one after another in list order. The first failure ends the work, leaving later
// contexts unrequested and earlier ones loaded.
class DownloadResourcesContextsLoading final : public RepeatableLoadingStep {
public:
    DownloadResourcesContextsLoading(IResourceContextManager& contexts, IProcessAggregator& processes,
                                     std::vector<std::string> contextNames, float weight)
        : RepeatableLoadingStep(processes, weight), _contexts(contexts), _contextNames(std::move(contextNames)) {}

private:
    Routine Work() override;

    IResourceContextManager& _contexts;
    std::vector<std::string> _contextNames;
};

} // namespace Qel::Lumo::Client
