#pragma once

#include "platform/behaviour/behaviour_tree.h"
#include "shared/bots/ai_controller.h"

namespace Qel::Lumo::Shared {

/// Drives a bot by the behaviour tree on its own object. The tree starts at its root whenever this client takes over.
class AiDefaultController : public SceneComponent, public IAiController {
public:
    void InitializeAi(AiSetup setup) override;
    const AiSetup& Setup() const final { return _setup; }
    bool IsAiEnabled() const final { return _enabled; }
    void EnableAi() final;
    void DisableAi() final { _enabled = false; }
    void UpdateAi(float time) override;

protected:
    BehaviourTree& Tree() const { return *_tree; }

private:
    AiSetup _setup;
    Ref<BehaviourTree> _tree;
    bool _enabled = false;
};

} // namespace Qel::Lumo::Shared
