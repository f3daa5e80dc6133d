#pragma once

#include <vector>

#include "client/battle/combat_views/effects/hit_actions.h"
#include "client/scene/camera_influences.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Client {

/// Works on the battle camera at each shot of the weapon whose root it is on.
class WeaponShootCameraInfluenceMaker final : public SceneComponent,
                                              public IViewControllerPart,
                                              public IWeaponEventsHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void HandleEvent(Contexts& contexts, const EventsEntity& eventEntity) override;

private:
    bool _selfEffect = true; ///< only on the local player's robot
    std::vector<Ref<CameraInfluenceDescriptionBase>> _influences;
};

/// Works on the battle camera from where a projectile hits.
class HitProjectileCameraInfluenceMaker final : public BaseProjectileHitActions {
public:
    void Describe(Fields& fields) override;
    void Hit(Contexts& contexts, const HitComponent& hit) override;

private:
    std::vector<Ref<CameraInfluenceDescriptionBase>> _influences;
};

} // namespace Qel::Lumo::Client
