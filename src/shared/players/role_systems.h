#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"
#include "shared/simulation/system_slot.h"

namespace Qel::Platform {
class Input;
}

namespace Qel::Lumo::Shared {

namespace RoleSystems {

/// The block of the client's frame that tells the HUD, the cursor and the input what the local player can do: choose a
/// robot, control one, or watch with none left. Each is a flag on the local player, and each change raises an event.
SystemSlot<IExecuteSystem> Create(Contexts& contexts, RukActorId playerActorId);

} // namespace RoleSystems

namespace CameraAttachHelper {

/// Asks the camera to follow the local player's robot, if there is one, or to let go of it.
void ChangeAttachCamera(Contexts& contexts, bool attach);

} // namespace CameraAttachHelper

/// Lets a developer leave the robot and fly the camera, and come back, with the F key.
class FreeCameraStatesRoleSystem final : public IExecuteSystem {
public:
    FreeCameraStatesRoleSystem(Contexts& contexts, const Input& input) : _contexts(contexts), _input(input) {}
    void Execute() override;

private:
    Contexts& _contexts;
    const Input& _input;
};

} // namespace Qel::Lumo::Shared
