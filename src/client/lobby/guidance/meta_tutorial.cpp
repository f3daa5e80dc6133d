/*
 * Runs the tutorials as behaviour trees loaded from assets and records which steps the player has
 * finished. At Init the controller decides which trees are needed and registers a load process for
 * each; the factory loads, instantiates and enables the tree, then calls back so that the
 * controller can add itself as a variable. Finished steps go through a local cache to the meta
 * server and to analytics. Bind wires these parts into the container and fixes their life cycle
 * order.
 */
#include "client/lobby/guidance/meta_tutorial.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/locked_content.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/lobby/guidance/meta_tutorial_actions.h"
#include "client/lobby/guidance/narrator.h"
#include "client/meta/meta_api.h"
#include "client/meta/player_facade.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/scene/scene_world.h"
#include "platform/services/di_container.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger ControllerLog("Qel.Lumo.Client.MetaTutorial.MetaTutorialController");
const Logger FactoryLog("Qel.Lumo.Client.MetaTutorial.MetaTutorialBehaviourFactory");

} // namespace

MetaTutorialBehaviourFactory::MetaTutorialBehaviourFactory(Shared::IResourceContextManager& resourceManager,
                                                           MetaTutorialActionsServiceLocator& serviceLocator,
                                                           SceneWorld& world)
    : _resourceManager(resourceManager), _serviceLocator(serviceLocator), _world(world) {}

MetaTutorialBehaviourFactory::~MetaTutorialBehaviourFactory() {
    UnInit();
}

// A coroutine that runs across updates, so the path is taken by value: a reference could dangle
// after the first suspension. If the tree of that path is already running, the callback gets that
// one at once and nothing is loaded.
Routine MetaTutorialBehaviourFactory::CreateBehaviourProcess(std::string path, TreeReady onBehaviourTreeReady) {
    if (const BehaviourDescriptor* running = _behaviours.Find(path); running != nullptr && running->Behaviour) {
        if (onBehaviourTreeReady) {
            onBehaviourTreeReady(*running->Behaviour);
        }
        co_return;
    }
    const auto handle = _resourceManager.LoadAsset<SceneObject>(path, ResourcesContextsMap::CommonUi);
    // Listed while the load is pending, so that UnInit can release a holder that has no descriptor
    // yet. Once the wait is over it leaves the list, and on success the descriptor takes it over;
    // it is thus never released from both places.
    _loading.push_back(handle);
    co_yield Wait(handle);
    std::erase_if(_loading, [&handle](const ResourceHolder& holder) { return holder.Id() == handle.Id(); });
    if (handle.Status() == LoadingStatus::Failed) {
        FactoryLog.Error("Can't load behaviour tree object. Loading operation failed.");
        co_return;
    }
    SceneObject& object = _world.Instantiate(handle.Value());
    BehaviourTree* tree = object.Find<BehaviourTree>();
    if (tree == nullptr) {
        FactoryLog.Error("Behaviour tree not found in template `{0}`", path);
        // The instance goes before the asset it was made from, the same order as in UnInit.
        object.Destroy();
        _resourceManager.ReleaseAssetHolder(handle);
        co_return;
    }
    // An enabled tree takes its first tick on the next update, so both variables are set before any task starts.
    tree->SetEnabled(true);
    CreateObjectVariableIn(*tree, TutorialBehaviorsTrees::Variables::ServiceLocator, &_serviceLocator);
    _behaviours.insert_or_assign(path, BehaviourDescriptor{handle, object, *tree});
    if (onBehaviourTreeReady) {
        onBehaviourTreeReady(*tree);
    }
}

// Stops each tree before destroying its object, and releases the asset last. Both containers end
// up empty, so the destructor's call after an explicit one finds nothing left to stop or release.
void MetaTutorialBehaviourFactory::UnInit() {
    for (auto& [path, descriptor] : _behaviours) {
        if (descriptor.Behaviour) {
            descriptor.Behaviour->Stop();
        }
        if (descriptor.Object) {
            descriptor.Object->Destroy();
        }
        _resourceManager.ReleaseAssetHolder(descriptor.ResourceHolder);
    }
    _behaviours.clear();
    for (const ResourceHolder& holder : std::exchange(_loading, {})) {
        _resourceManager.ReleaseAssetHolder(holder);
    }
}

// Null for a path that has no descriptor, and also when the descriptor's reference to its tree is
// empty.
BehaviourTree* MetaTutorialBehaviourFactory::Find(const std::string& path) const {
    const BehaviourDescriptor* descriptor = _behaviours.Find(path);
    return descriptor != nullptr ? descriptor->Behaviour.Get() : nullptr;
}

void MetaTutorialBehaviourFactory::SetObjectVariable(BehaviourTree& tree, const std::string& name,
                                                     IMetaTutorialController* value) {
    tree.Variables().Set(name, value);
}

void MetaTutorialBehaviourFactory::SetObjectVariable(BehaviourTree& tree, const std::string& name,
                                                     MetaTutorialActionsServiceLocator* value) {
    tree.Variables().Set(name, value);
}

MetaTutorialController::MetaTutorialController(Services services)
    : _services(services), _processAggregator(services.processes.Create()) {}

MetaTutorialController::~MetaTutorialController() {
    UnInit();
}

void MetaTutorialController::Init() {
    // Read before the two checks below, because Complete does nothing once the flag is set: a
    // player who has already finished doesn't send the finish command again at each start.
    _isCompleted = _services.playerManager.PlayerState().Tutorial.IsFinished();
    if (_services.skipMetaTutor) {
        Complete();
    }
    if (_services.lockedContent.IsUnlocked(LockableContent::MetaTutorialFinished) && !_isCompleted) {
        Complete();
    }
    // The callback holds a bare pointer to this controller, so a load process must not outlive it;
    // UnInit unregisters both processes.
    const auto addVariables = [this](BehaviourTree& tree) { AddVariables(tree); };
    // Complete may just have set the flag. With skipMetaTutor on and an unfinished player, the
    // finish command goes out above, this tree is not loaded, and only the feature tree below is.
    if (!_isCompleted) {
        _metaTutorialLoadProcess =
            _processAggregator->RegisterIEnumerateProcessor(_services.behaviourFactory.CreateBehaviourProcess(
                TutorialBehaviorsTrees::MetaTutorialBehaviourTreePath, addVariables));
    }
    _featureTutorialLoadProcess =
        _processAggregator->RegisterIEnumerateProcessor(_services.behaviourFactory.CreateBehaviourProcess(
            TutorialBehaviorsTrees::FeatureTutorialBehaviourTreePath, addVariables));
}

void MetaTutorialController::UnInit() {
    if (!_processAggregator) {
        return;
    }
    // The handle is null here if the meta tutorial was already complete at Init, and both are null
    // on a second call, such as the destructor's after an explicit UnInit.
    _processAggregator->UnregisterIEnumerateProcessor(std::exchange(_metaTutorialLoadProcess, nullptr));
    _processAggregator->UnregisterIEnumerateProcessor(std::exchange(_featureTutorialLoadProcess, nullptr));
    _processAggregator->UnInit();
}

void MetaTutorialController::AddVariables(BehaviourTree& tree) {
    // The explicit type argument passes the controller on as its interface, the pointer type that
    // SetObjectVariable has an overload for.
    MetaTutorialBehaviourFactory::CreateObjectVariableIn<IMetaTutorialController>(
        tree, TutorialBehaviorsTrees::Variables::Controller, this);
}

// Once the whole tutorial is complete, every step counts as completed, even one never played, so
// MarkStepCompleted then sends nothing. Only positive answers are cached: a finished step stays
// finished, while an open one has to be looked up again.
bool MetaTutorialController::IsStepCompleted(const std::string& step) {
    if (_isCompleted || _stepsCache.contains(step)) {
        return true;
    }
    if (_services.playerManager.PlayerState().Tutorial.IsTutorialStepCompleted(step)) {
        _stepsCache.insert(step);
        return true;
    }
    return false;
}

// Leaves the completion flag out, since feature steps are still to be played after the meta
// tutorial has ended. The cache is shared with the meta steps, though: if "open_shop" was marked
// there, it counts as completed here too, so step names have to differ between the two tutorials.
bool MetaTutorialController::IsFeatureTutorialStepCompleted(const std::string& step) {
    if (_stepsCache.contains(step)) {
        return true;
    }
    if (_services.playerManager.PlayerState().Tutorial.IsStepFinished(step)) {
        _stepsCache.insert(step);
        return true;
    }
    return false;
}

void MetaTutorialController::MarkStepCompleted(const std::string& step) {
    if (IsStepCompleted(step)) {
        return;
    }
    // Puts the step in the cache, so a repeated call returns at the check above and the analytics
    // event goes out once per step in a session.
    CompleteStep(step);
    ControllerLog.Debug("Meta tutorial step `{0}` completed!", step);
    SendStepEvent("tutorial_meta", step);
}

void MetaTutorialController::MarkFeatureTutorialStepCompleted(const std::string& step) {
    if (IsFeatureTutorialStepCompleted(step)) {
        return;
    }
    CompleteStep(step);
    ControllerLog.Debug("Feature tutorial step `{0}` completed!", step);
    SendStepEvent("feature_tutorial", step);
}

void MetaTutorialController::SendStepEvent(const char* eventName, const std::string& step) {
    _services.analyticsClient.CreateEvent(eventName)->Set("step", step).Complete();
}

void MetaTutorialController::CompleteStep(const std::string& step) {
    // The insertion tells whether the step is new, so its command is sent once. The step is in the
    // cache before the command runs, and anything that asks about it meanwhile already gets true.
    if (_stepsCache.insert(step).second) {
        MarkStepAsCompletedOnMetaServer(step);
    }
}

void MetaTutorialController::MarkStepAsCompletedOnMetaServer(const std::string& step) {
    MarkStepAsCompletedOnMetaServer(std::vector<std::string>{step});
}

// Sends the whole list as one command without consulting the cache, so filtering out known steps
// is up to the caller. Adding them to the cache afterwards changes nothing for a step that
// CompleteStep has already inserted.
void MetaTutorialController::MarkStepAsCompletedOnMetaServer(const std::vector<std::string>& steps) {
    _services.metaApi.ExecuteCommand(Model::TutorialStepMarkAsCompletedCommand{{}, steps});
    _stepsCache.insert(steps.begin(), steps.end());
}

void MetaTutorialController::CompleteTutorial() {
    if (!_isCompleted) {
        Complete();
    }
}

void MetaTutorialController::Complete() {
    // Sets the flag and tests its old value in one go. The first call sees false and carries on; a
    // later one, or one made from within UnlockAll, sees true and returns, so the finish command
    // is sent once.
    if (std::exchange(_isCompleted, true)) {
        return;
    }
    _services.lockedContent.UnlockAll();
    _services.metaApi.ExecuteCommand(Model::TutorialStepMarkAsCompletedCommand::Finish());
    ControllerLog.Debug("Meta tutorial completed!");
}

void MetaTutorialBindService::Bind(DiContainer& container, SceneWorld& world) {
    // ContentHighlight looks this interface up with TryResolve and stays idle where it gets none.
    container.BindSingle<ContentHighlightController>().As<IContentHighlightController>();
    container.BindSingle<MetaTutorialActionsServiceLocator>(
        [](DiContainer& di) { return std::make_shared<MetaTutorialActionsServiceLocator>(di); });
    // The world is captured by reference and used when the factory is first made, so it has to
    // outlive the container's use of this binding.
    container.BindSingle<MetaTutorialBehaviourFactory>([&world](DiContainer& di) {
        return std::make_shared<MetaTutorialBehaviourFactory>(di.Resolve<Shared::IResourceContextManager>(),
                                                              di.Resolve<MetaTutorialActionsServiceLocator>(), world);
    });
    // The events hub is the application's, so that the screens reach it from the battle as well.
    container.BindSingle<NarratorController>([](DiContainer& di) {
        return std::make_shared<NarratorController>(di.Resolve<IGuiManager>(),
                                                    di.Resolve<MetaTutorialEventsAggregator>());
    });
    container
        .BindSingle<MetaTutorialController>([](DiContainer& di) {
            return std::make_shared<MetaTutorialController>(
                MetaTutorialController::Services{.behaviourFactory = di.Resolve<MetaTutorialBehaviourFactory>(),
                                                 .lockedContent = di.Resolve<ITutorialLockedContentManager>(),
                                                 .processes = di.Resolve<IProcessAggregatorsFactory>(),
                                                 .analyticsClient = di.Resolve<Analytics::Client::IAnalyticsClient>(),
                                                 .playerManager = di.Resolve<IPlayerManagerHighLevel>(),
                                                 .metaApi = di.Resolve<IMetaApi>(),
                                                 .skipMetaTutor = di.Resolve<GameSettings>().SkipMetaTutor()});
        })
        .As<IMetaTutorialController>();
    // The factory stops last, once nothing runs that could load a tree again; then no tree outlives the container.
    container
        .BindSingle<MetaTutorialLifeCycleController>([](DiContainer& di) {
            return std::make_shared<MetaTutorialLifeCycleController>(std::vector<IMetaTutorialLifeCycleElement*>{
                &di.Resolve<NarratorController>(), &di.Resolve<MetaTutorialController>(),
                &di.Resolve<MetaTutorialBehaviourFactory>()});
        })
        .Join<IInitializable, IDisposable>();
}

} // namespace Qel::Lumo::Client
