#pragma once

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Shared {

class HierarchyLocator;
class ITimeService;
class IViewService;
struct ClientGameBuilder;
struct ServerGamePipeline;

// The map's moving and animatable objects. A client describes them to the server, the server gives each an entity, and
// every client binds that entity to its own scene object of the same name.

namespace EnvironmentClientModule {

void Init(Contexts& contexts, SceneWorld& world, IViewService& viewService, ClientGameBuilder& builder,
          std::shared_ptr<HierarchyLocator> sceneHierarchyLocator);

}

namespace EnvironmentServerModule {

void Init(Contexts& contexts, const ITimeService& time, IEntityIdentityFactory& identityFactory,
          ServerGamePipeline& pipeline);

}

namespace AnimationServerModule {

void Init(Contexts& contexts, const ITimeService& time, ServerGamePipeline& pipeline);

}

} // namespace Qel::Lumo::Shared
