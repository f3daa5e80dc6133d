#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/handle.h"
#include "base/ordered_map.h"
#include "client/screens/meta_tutorial.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resources.h"
#include "shared/foundation/routine.h"

namespace Qel::Analytics::Client {
class IAnalyticsClient;
}

namespace Qel::Platform {
class BehaviourTree;
class DiContainer;
class SceneObject;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

class IMetaApi;
class IPlayerManagerHighLevel;
class ITutorialLockedContentManager;
class MetaTutorialActionsServiceLocator;

/// Loads each tree once, starts it with the service locator set, and keeps it until `UnInit`, which destroys the
/// copies and gives back their templates, so that no tree outlives the container whose services it holds.
class MetaTutorialBehaviourFactory final : public IMetaTutorialLifeCycleElement {
public:
    using TreeReady = std::function<void(Platform::BehaviourTree&)>;

    MetaTutorialBehaviourFactory(Shared::IResourceContextManager& resourceManager,
                                 MetaTutorialActionsServiceLocator& serviceLocator, Platform::SceneWorld& world);
    ~MetaTutorialBehaviourFactory() override;

    /// Calls back at once with the tree of a path that is running already; calls nothing when the load fails.
    Routine CreateBehaviourProcess(std::string path, TreeReady onBehaviourTreeReady);

    template <class T>
    static void CreateObjectVariableIn(Platform::BehaviourTree& tree, const std::string& name, T* value) {
        SetObjectVariable(tree, name, value);
    }

    void Init() override {}
    void UnInit() override;

    /// The running tree of a path, or null.
    Platform::BehaviourTree* Find(const std::string& path) const;

private:
    struct BehaviourDescriptor {
        Shared::ResourceHolder ResourceHolder;
        Handle<Platform::SceneObject> Object;
        Handle<Platform::BehaviourTree> Behaviour;
    };

    static void SetObjectVariable(Platform::BehaviourTree& tree, const std::string& name,
                                  IMetaTutorialController* value);
    static void SetObjectVariable(Platform::BehaviourTree& tree, const std::string& name,
                                  MetaTutorialActionsServiceLocator* value);

    Shared::IResourceContextManager& _resourceManager;
    MetaTutorialActionsServiceLocator& _serviceLocator;
    Platform::SceneWorld& _world;
    OrderedMap<std::string, BehaviourDescriptor> _behaviours;
    std::vector<Shared::ResourceHolder> _loading;
};

/// Decides whether the meta tutorial still runs, starts its trees, and marks steps on the meta server and in
/// analytics. Steps go to the meta API directly: no throbber, no error dialog, nothing awaited; the local cache makes
/// a step count at once.
class MetaTutorialController final : public IMetaTutorialController, public IMetaTutorialLifeCycleElement {
public:
    struct Services {
        MetaTutorialBehaviourFactory& behaviourFactory;
        ITutorialLockedContentManager& lockedContent;
        IProcessAggregatorsFactory& processes;
        Analytics::Client::IAnalyticsClient& analyticsClient;
        IPlayerManagerHighLevel& playerManager;
        IMetaApi& metaApi;
        bool skipMetaTutor = false;
    };

    explicit MetaTutorialController(Services services);
    ~MetaTutorialController() override;

    bool IsCurrentStepCompleted() const override { return _isCurrentStepCompleted; }
    void SetIsCurrentStepCompleted(bool value) override { _isCurrentStepCompleted = value; }
    bool IsCompleted() const override { return _isCompleted; }
    bool IsStepCompleted(const std::string& step) override;
    bool IsFeatureTutorialStepCompleted(const std::string& step) override;
    void MarkStepCompleted(const std::string& step) override;
    void CompleteTutorial() override;
    void MarkFeatureTutorialStepCompleted(const std::string& step) override;

    void Init() override;
    void UnInit() override;

private:
    void AddVariables(Platform::BehaviourTree& tree);
    void Complete();
    void CompleteStep(const std::string& step);
    void MarkStepAsCompletedOnMetaServer(const std::string& step);
    void MarkStepAsCompletedOnMetaServer(const std::vector<std::string>& steps);
    void SendStepEvent(const char* eventName, const std::string& step);

    Services _services;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    std::set<std::string> _stepsCache;
    RoutineHandle _metaTutorialLoadProcess;
    RoutineHandle _featureTutorialLoadProcess;
    bool _isCurrentStepCompleted = false;
    bool _isCompleted = false;
};

namespace MetaTutorialBindService {
/// The tutorial's services, single instances, in the order that starts them. The trees are made in `world`.
void Bind(Platform::DiContainer& container, Platform::SceneWorld& world);
} // namespace MetaTutorialBindService

} // namespace Qel::Lumo::Client
