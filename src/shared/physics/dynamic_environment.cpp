/*
 * Poses a map object from a clock value instead of letting its animator run. OnStart stops the
 * animator, and Move then sets the clip to the point that the given time stands for and reads back
 * where the object ended up. The same time thus gives the same pose, however often or seldom Move
 * is called.
 */
#include "shared/physics/dynamic_environment.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/animation/animator.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Environment.DynamicEnvironmentObject");

}

void DynamicEnvironmentObject::Describe(Fields& fields) {
    fields.Required("animator", animator);
    fields("snapCollider", snapCollider);
    fields("timeScale", timeScale);
    fields("active", active);
}

void DynamicEnvironmentObject::OnStart() {
    // A running animator would advance by frame time and disturb the pose set by Move.
    animator->SetEnabled(false);
}

Vector3 DynamicEnvironmentObject::Move(float objectTime) {
    const AnimatorStateInfo state = animator->CurrentState();
    // The clip position is a fraction of its length: 10 s into a 4 s clip is 2.5 rounds, so it
    // plays from 0.5. A clip of zero length starts at 0, which avoids a division by zero.
    animator->Play(state.nameHash, Animator::FirstLayerWithState,
                   state.length > 0 ? std::fmod(objectTime / state.length, 1.0F) : 0);
    // Advancing by zero applies the pose now, so the position read next is the new one.
    animator->Advance(0);
    return Object().Position();
}

void DynamicEnvironmentObject::DestroyView() {
    Log.Error("!!! UNEXPECTED DESTROY OF DYNAMIC OBJECT !!!");
    Destroy();
}

void LocalDynamicEnvironmentObject::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator,
                                                   Contexts& contexts, ClientEntity& entity) {
    LocalEnvironmentObject::InitializeView(std::move(hierarchyLocator), contexts, entity);
    // The process is registered after the base class has set up the view, with this object as its
    // handler.
    ProcessUtils::CreateProcess(contexts.client(), Symbol::ValueOf("Process.LocalDynamicEnvironmentObject"), *this);
}

} // namespace Qel::Lumo::Shared
