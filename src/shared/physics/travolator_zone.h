#pragma once

#include "platform/physics/colliders.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

struct ClientGameBuilder;

/// A conveyor: a volume of the map that carries the bodies in it along a direction. Each client pushes its own bodies.
class TravolatorZone final : public SceneComponent {
public:
    Ref<Collider> bounds;
    Ref<SceneObject> forceDirection; ///< its forward axis
    float speed = 0;
    int priority = 0; ///< where zones overlap, only those of the highest push
    bool airForce = false;
    bool groundForce = true;

    void Describe(Fields& fields) override;
    bool Pushes(Vector3 position, bool isGrounded) const;
};

/// Exempts its view's entity from conveyors.
class IgnoreTravalatorZoneControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

namespace TravolatorZoneClientModule {

void Init(ClientGameBuilder& builder, Contexts& contexts, const SceneWorld& world);

}

} // namespace Qel::Lumo::Shared
