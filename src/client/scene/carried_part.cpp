/*
 * Reports to a derived part how far its root moved between `Store` and `Restore`, and casts the
 * ground ray.
 */
#include "client/scene/carried_part.h"

#include "ecs_world/client_context.h"
#include "platform/scene/scene_world.h"
#include "shared/physics/ground_check_utils.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {

void CarriedPart::Store(ClientEntity& root, std::shared_ptr<IPhysicsPartState>& state) {
    _storedPosition = root.position().value;
    if (state == nullptr) {
        // `Restore` takes its state by reference, so one must exist even though the position is
        // kept in the part itself.
        state = std::make_shared<IPhysicsPartState>();
    }
}

void CarriedPart::Restore(ClientEntity& root, const IPhysicsPartState&) {
    const Vector3 position = root.position().value;
    // Stored at x = 3 and restored at x = 5, the shift is 2. The exchange keeps 5, so a repeated
    // `Restore` adds nothing twice.
    OnCarried(position - std::exchange(_storedPosition, position));
}

Maybe<CastHit> ProbeGround(const SceneComponent& prober, Vector3 origin, Vector3 direction, float distance) {
    return GroundCheckUtils::FindGround(prober.World().Get<PhysicsWorld>(), origin, direction, 0, distance);
}

} // namespace Qel::Lumo::Client
