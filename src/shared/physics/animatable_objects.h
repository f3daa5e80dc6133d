#pragma once

#include "ecs_world/systems.h"
#include "shared/simulation/meta_load.h"
#include "shared/views/view_controller.h"

namespace Qel::Platform {
class Animator;
}

namespace Qel::Lumo::Shared {

class ITimeService;
struct AnimatorStateViewControllerComponent;

/// Commands an animator state. Every client plays each command once, even one for the state that the object is in.
void SetNewState(AnimatorStateViewControllerComponent& controller, int newStateHash, float currentTime);

/// Marks a map object whose animator the match can switch. It goes by its object's name.
class AnimatableObjectDescription final : public SceneComponent,
                                          public IMetaRootDescriptionProvider,
                                          public IHierarchyNode,
                                          public IHierarchyNodeIdProvider {
public:
    HierarchyId Id() const override;
    SceneObject& Transform() const override { return Object(); }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {HierarchyNodeTag::AnimatableObject}; }
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) override;
};

/// Shows the commanded states.
class IAnimatorStateView {
public:
    virtual ~IAnimatorStateView() = default;
    /// `timeSinceStart` is the age of the command, in seconds.
    virtual void SetState(int stateHash, float timeSinceStart) = 0;
    virtual bool IsInState(int stateHash) const = 0;
};

/// Cross-fades an animator, and catches up with a command that arrives late.
class AnimatorStateView : public SceneComponent, public IAnimatorStateView {
public:
    /// Seconds by which an animation may be late and still start from its beginning.
    static constexpr float AllowedAnimationStartDelay = 0.2F;

    void Describe(Fields& fields) override;
    void SetState(int stateHash, float timeSinceStart) override;
    bool IsInState(int stateHash) const override;

private:
    Ref<Animator> _animator;
    float _animationTransitionDuration = 0;
};

/// The same as a part of an entity's view.
class EmbeddableAnimatorStateView final : public AnimatorStateView, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

/// Hands each state view the latest command that it has not played yet.
class ClientAnimatorViewSystem final : public IExecuteSystem {
public:
    ClientAnimatorViewSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _commanded;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
