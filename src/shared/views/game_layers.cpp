#include "shared/views/game_layers.h"

#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

bool GameLayers::IsGround(const CastHit& hit, float slope) {
    // The collider is tested first because its layer is read next. Level ground has an angle of 0
    // and a vertical wall 90, and an angle equal to `slope` still counts.
    return hit.collider && hit.collider->Object().Layer() == Default && Angle(Vector3::Up, hit.normal) <= slope;
}

void GameLayers::SetLayer(SceneObject& object, int layer, bool allChildren) {
    object.SetLayer(layer);
    if (allChildren) {
        // The recursion reaches all descendants, not just direct children.
        for (SceneObject* child : object.Children()) {
            SetLayer(*child, layer, true);
        }
    }
}

} // namespace Qel::Lumo::Shared
