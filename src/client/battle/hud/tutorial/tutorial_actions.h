#pragma once

#include "ecs_world/fwd.h"
#include "platform/behaviour/behaviour_tree.h"
#include "shared/namespaces.h"
#include "shared/views/view_systems.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Client {

/// Starts the tutorial's tree on its object when the battle embeds its scene, and stops it at the battle's end. The
/// tree's tasks reach the battle through it.
class TutorialBehaviourController final : public SceneComponent, public ISceneSubView {
public:
    void Describe(Fields& fields) override;
    void Embed(Contexts& contexts) override;
    void Detach() override;

    Contexts* contexts = nullptr;

private:
    Ref<BehaviourTree> _behavior;
};

/// An action of the tutorial's tree. It finds the battle's contexts through the controller on the tree's object, once.
class TutorialEcsActionBase : public TreeTask {
protected:
    void OnStart() override;
    Contexts& contexts() const { return *_contexts; }

private:
    bool _ecsInitialized = false;
    Contexts* _contexts = nullptr;
};

/// The tasks that the tutorial's tree is made of.
void AddTutorialActions(ContentTypes& types);

} // namespace Qel::Lumo::Client
