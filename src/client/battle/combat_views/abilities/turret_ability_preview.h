#pragma once

#include <memory>
#include <vector>

#include "platform/animation/animatable.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderable.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Blends the hologram of a turret that is being placed into the turret itself: a clip drives `HoloToTurretPos` from
/// 0 (all hologram) to 1 (all turret), and the two dissolve into each other. A renderer of ours draws one piece, so a
/// side is the renderer's object with every piece at and below it; each material among them is copied once, so that
/// the blend changes this preview alone, and the pieces are given their materials back when the preview goes.
class TurretAbilityPreview final : public SceneComponent, public IAnimatable {
public:
    static constexpr PropertyId ThresholdPropertyID = MaterialProperty::Cutoff;

    void Describe(Fields& fields) override;

    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

    /// Also reached by the clip's events.
    void UpdateMaterials() const;

private:
    /// The pieces of one side, each with the material that it had.
    struct Side {
        std::vector<std::pair<Ref<Renderable>, std::shared_ptr<Material>>> kept;
        std::vector<std::shared_ptr<Material>> copies;

        void Take(const Renderable& renderer);
        void SetThreshold(float threshold) const;
        void GiveBack();
    };

    void OnStart() override;
    void OnDestroyed() override;

    Ref<Renderable> HoloRenderer;
    Ref<Renderable> TurretRenderer;
    float HoloToTurretPos = 0;
    Side _holo;
    Side _turret;
};

} // namespace Qel::Lumo::Client
