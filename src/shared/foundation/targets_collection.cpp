#include "shared/foundation/targets_collection.h"

namespace Qel::Lumo::Shared {

bool TargetsCollection::Contains(const SceneObject& target) const {
    // Another object may have taken the place of one that is gone.
    const Ref<SceneObject>* known = _targets.Find(const_cast<SceneObject*>(&target));
    return known != nullptr && known->IsAlive();
}

std::vector<SceneObject*> TargetsCollection::Targets() {
    std::vector<SceneObject*> alive;
    std::vector<SceneObject*> gone;
    for (const auto& [key, target] : _targets) {
        (target.IsAlive() && !target->IsExpired() ? alive : gone).push_back(key);
    }
    for (SceneObject* key : gone) {
        _targets.erase(key);
    }
    return alive;
}

} // namespace Qel::Lumo::Shared
