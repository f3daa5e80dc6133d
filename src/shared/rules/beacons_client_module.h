#pragma once

#include "ecs_world/fwd.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Shared {

struct ClientGameBuilder;

/// Gives each beacon a client entity that says where it is, whose it is, and whether it is being fought over.
namespace BeaconsClientModule {

void Init(Contexts& contexts, ClientGameBuilder& builder, SceneWorld& world);

}

} // namespace Qel::Lumo::Shared
