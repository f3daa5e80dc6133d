#pragma once

#include "platform/animation/animatable.h"
#include "platform/graphics/renderable.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Blends the hologram of a turret that is being placed into the turret itself. A clip drives `holoToTurretPos` from 0
/// to 1.
class TurretAbilityPreview final : public SceneComponent, public IAnimatable {
public:
    void Describe(Fields& fields) override;

    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

private:
    void OnStart() override { UpdateMaterials(); }
    void UpdateMaterials() const;

    Ref<Renderable> _holoRenderer;
    Ref<Renderable> _turretRenderer;
    float _holoToTurretPos = 0;
};

} // namespace Qel::Lumo::Client
