/*
 * Builds and takes apart a chain of nodes between the target and its original parent. A new
 * wrapper takes the target's local pose and place, then the target moves under it; removal lifts
 * whatever hung below into the wrapper's place.
 */
#include "client/scene/hierarchy_controller.h"

#include "base/fields.h"
#include "base/format.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void HierarchyController::Describe(Fields& fields) {
    fields.Required("target", _target);
}

HierarchyController::Wrapper HierarchyController::IncreaseHierarchy() {
    const int id = _counter++;
    SceneObject& node = World().Create(Format("dynamicHierarchy_{0}", id), _target->Parent());
    node.SetLocalPose({_target->LocalPosition(), _target->LocalRotation(), Vector3::One});
    _target->SetParent(&node);
    return _wrappers.emplace_back(Wrapper{id, node});
}

void HierarchyController::RemoveHierarchy(int hierarchyId) {
    const auto wrapper = std::ranges::find(_wrappers, hierarchyId, &Wrapper::id);
    if (wrapper == _wrappers.end()) {
        return;
    }
    // With wrappers 0, 1 and 2, removing 1 lifts the node of 2, and removing 2 lifts the target
    // itself.
    SceneObject& child = wrapper + 1 != _wrappers.end() ? *wrapper[1].node : *_target;
    child.SetParent(wrapper->node->Parent(), Keep::LocalPose);
    child.SetLocalPosition(Vector3::Zero);
    child.SetLocalRotation(Quaternion::Identity);
    wrapper->node->Destroy();
    _wrappers.erase(wrapper);
}

void HierarchyController::RemoveAll() {
    // Ends because ids are unique, so each call erases the entry it was given.
    while (!_wrappers.empty()) {
        RemoveHierarchy(_wrappers.back().id);
    }
}

} // namespace Qel::Lumo::Client
