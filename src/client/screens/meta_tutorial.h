#pragma once

#include <string>
#include <vector>

#include "client/core/utils/lifetime_hooks.h"

namespace Qel::Lumo::Client {

/// What the tutorial's trees and the code that runs them agree on.
namespace TutorialBehaviorsTrees {
inline constexpr const char* MetaTutorialBehaviourTreePath = "MetaTutorial/MetaTutorialBehaviourTree";
inline constexpr const char* FeatureTutorialBehaviourTreePath =
    "MetaTutorial/FeatureTutorials/FeatureTutorialBehaviourTree";
namespace Variables {
inline constexpr const char* Controller = "controller";
inline constexpr const char* ServiceLocator = "serviceLocator";
} // namespace Variables
namespace FeatureTutorialVariables {
inline constexpr const char* FeatureTutorialFlag = "isFeatureTutorial";
}
} // namespace TutorialBehaviorsTrees

/// Started and stopped together with the rest of the tutorial of one container.
class IMetaTutorialLifeCycleElement {
public:
    virtual ~IMetaTutorialLifeCycleElement() = default;
    virtual void Init() = 0;
    virtual void UnInit() = 0;
};

/// Which steps of the meta tutorial and of the feature tutorials the player has done, and marks new ones.
class IMetaTutorialController {
public:
    virtual ~IMetaTutorialController() = default;

    /// Whether the tree has declared the running step finished; going to battle before that warns first.
    virtual bool IsCurrentStepCompleted() const = 0;
    virtual void SetIsCurrentStepCompleted(bool value) = 0;
    virtual bool IsCompleted() const = 0;
    /// Every step is, once the meta tutorial is completed.
    virtual bool IsStepCompleted(const std::string& step) = 0;
    /// Only the step itself counts.
    virtual bool IsFeatureTutorialStepCompleted(const std::string& step) = 0;
    virtual void MarkStepCompleted(const std::string& step) = 0;
    virtual void CompleteTutorial() = 0;
    virtual void MarkFeatureTutorialStepCompleted(const std::string& step) = 0;
};

/// Starts and stops, in binding order, every part of the tutorial that the container holds.
class MetaTutorialLifeCycleController final : public IInitializable, public IDisposable {
public:
    explicit MetaTutorialLifeCycleController(std::vector<IMetaTutorialLifeCycleElement*> elements)
        : _elements(std::move(elements)) {}

    void Initialize() override;
    /// Also in binding order, not reversed. A second call does nothing.
    void Dispose() override;

private:
    std::vector<IMetaTutorialLifeCycleElement*> _elements;
    bool _initialized = false;
};

} // namespace Qel::Lumo::Client
