#pragma once

#include <vector>

#include "base/ordered_map.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A set of scene objects, walked in the order they were added. An object that has been destroyed is passed over, and
/// forgotten at the next walk.
class TargetsCollection {
public:
    /// A second add of the same object changes nothing.
    void Add(SceneObject& target) { _targets.insert_or_assign(&target, Ref<SceneObject>(target)); }
    void Remove(SceneObject& target) { _targets.erase(&target); }
    bool Contains(const SceneObject& target) const;

    /// Those that still exist.
    std::vector<SceneObject*> Targets();

private:
    OrderedMap<SceneObject*, Ref<SceneObject>> _targets;
};

} // namespace Qel::Lumo::Shared
