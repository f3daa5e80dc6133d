/*
 * Carries animator commands from a replicated component to the animators in the scene. SetNewState
 * overwrites the component and raises its command index. On the client, ClientAnimatorViewSystem
 * compares that index with the last one applied to the twin entity, and passes a new command to
 * the view with its age. The view then cross-fades and skips ahead if the command is old.
 */
#include "shared/physics/animatable_objects.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_entity.h"
#include "ecs_world/server_context.h"
#include "platform/animation/animator.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/physics/environment_components.h"
#include "shared/services/time_service.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Animation.AnimatorStateView");

}

void SetNewState(AnimatorStateViewControllerComponent& controller, int newStateHash, float currentTime) {
    // The old index is read before the assignment replaces it, so 4 becomes 5. The raised index is
    // what makes a repeated state count as a new command.
    controller = {newStateHash, currentTime, controller.commandIdx + 1};
}

HierarchyId AnimatableObjectDescription::Id() const {
    return HierarchyId::ValueOf(Object().Name());
}

void AnimatableObjectDescription::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    CreateDescription(metaContext, metaIdProvider).AddAnimatableObject({Id().ToString()});
}

void AnimatorStateView::Describe(Fields& fields) {
    fields.Required("animator", _animator);
    fields("animationTransitionDuration", _animationTransitionDuration);
}

void AnimatorStateView::SetState(int stateHash, float timeSinceStart) {
    // An unknown state leaves the animator as it was. The calling system has already recorded the
    // command's index, so the command is not tried again.
    if (!_animator->HasState(stateHash)) {
        Log.Warn("Trying to switch to non-existing state hash {0} animator {1}", stateHash, _animator->Object().Name());
        return;
    }
    _animator->CrossFade(stateHash, _animationTransitionDuration);
    // A command 0.1 s old plays from its start, while one 1.5 s old is moved on by 1.5 s to match
    // clients that got it in time.
    if (timeSinceStart > AllowedAnimationStartDelay) {
        _animator->Advance(timeSinceStart);
    }
}

bool AnimatorStateView::IsInState(int stateHash) const {
    return _animator->CurrentState().nameHash == stateHash;
}

void EmbeddableAnimatorStateView::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddAnimatorStateView({.view = this});
}

void EmbeddableAnimatorStateView::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveAnimatorStateView();
}

ClientAnimatorViewSystem::ClientAnimatorViewSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _commanded(contexts.server().GetGroup(ServerMatcher::AnimatorStateViewController)),
      _time(time) {}

void ClientAnimatorViewSystem::Execute() {
    for (const ServerEntity& mirror : _commanded) {
        const ClientEntity* entity = FindTwin(mirror, _contexts);
        // The index is not recorded here, so a command that comes before the twin or its view is
        // played once both exist.
        if (entity == nullptr || !entity->hasAnimatorStateView()) {
            continue;
        }
        const AnimatorStateViewControllerComponent& command = mirror.animatorStateViewController();
        AnimatorStateViewComponent& shown = entity->animatorStateView();
        // Stores the new index and tests the old one in one step. If the index went from 3 to 5
        // between two runs, only the command in the component now is played.
        if (std::exchange(shown.lastAppliedCommandIdx, command.commandIdx) != command.commandIdx) {
            shown.view->SetState(command.stateHash, _time.TimeSinceStart() - command.setTime);
        }
    }
}

} // namespace Qel::Lumo::Shared
