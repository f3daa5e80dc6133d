#pragma once

#include <string>

#include "ecs_world/fwd.h"
#include "platform/assets/asset_fields.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/views/view_controller.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Shared {

class IViewService;
struct ClientGameBuilder;
struct ServerGamePipeline;

// Map objects that weapons can destroy, such as the ones that carry a global event. A client describes them to the
// room, the room gives each an entity with its hit points, and every client ties that entity to its own scene object
// of the same name, which then takes the hits. Once the room's entity is dead, each client blows the object up; the
// room keeps the wreck's entity.

/// On the root of a destructible map object; its name must be unique on the map.
class DestructibleObjectView final : public ViewControllerBase {
public:
    void Describe(Fields& fields) override;

    std::uint32_t HitPoints() const { return _hitPoints; }
    /// Where explosions and area damage aim, in world space.
    Vector3 Center() const;
    /// The explosion's name among the explosions; empty when the object just vanishes.
    std::string ExplosionName() const;

private:
    std::uint32_t _hitPoints = 0;
    Vector3 _center;
    AssetPath _explosionTemplate;
};

namespace DestructibleObjectClientModule {
void Init(Contexts& contexts, SceneWorld& world, IViewService& viewService, ClientGameBuilder& builder);
}

namespace DestructibleObjectServerModule {
void Init(Contexts& contexts, IEntityIdentityFactory& identityFactory, ServerGamePipeline& pipeline);
}

} // namespace Qel::Lumo::Shared
