#pragma once

#include <vector>

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Stacks the camera's shakes and moves: each gets a wrapper node of its own above the target, the newest nearest to
/// it.
class HierarchyController final : public SceneComponent {
public:
    struct Wrapper {
        int id;
        Ref<SceneObject> node;
    };

    void Describe(Fields& fields) override;

    Wrapper IncreaseHierarchy();
    /// What hung below the wrapper comes to rest at the origin of the node above. An unknown id is ignored.
    void RemoveHierarchy(int hierarchyId);
    void RemoveAll();

private:
    Ref<SceneObject> _target;
    std::vector<Wrapper> _wrappers; ///< Oldest, and so outermost, first.
    int _counter = 0;
};

} // namespace Qel::Lumo::Client
