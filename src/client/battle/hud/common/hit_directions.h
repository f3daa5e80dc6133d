#pragma once

#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/model_components.h"
#include "platform/assets/content_types.h"
#include "shared/foundation/faction_type.h"

namespace Qel::Lumo::Client {

/// The marks around the crosshair that point at attackers.
class GuiControllerSelfHitVisualizer final : public GuiControllerComponentBase<ModelComponentAttackVisualizer> {
public:
    void SetCamera(const Ref<Camera>& camera) { Model().camera = camera; }
    void ReceiveDamage(int id, Vector3 dealerPosition, Vector3 targetPosition) {
        Model().ReceiveDamage(id, dealerPosition, targetPosition);
    }
};

struct RectScreenHitVisualizerConfig final : ContentRecord {
    static constexpr const char* Path = "UI/Battle/CommonHud/RectScreenHitVisualizerConfig";

    int damageToFullPower = 1500;
    /// Seconds after a hit before its power fades.
    float damageSaveTimer = 0.5F;
    /// Power a second.
    float powerDecreaseSpeed = 1;

    void Describe(Fields& fields) override;
};

/// The glow at the screen's edges: for each attacker a power that grows with its damage, holds, and fades.
class GuiControllerRectScreenHitVisualizer final : public GuiControllerComponentBase<ModelComponentHitInfo> {
public:
    /// Registers a flag for each faction in the screen's model, by which the view chooses its look.
    explicit GuiControllerRectScreenHitVisualizer(ModelsComponentContainer& screenModel);

    void SetCamera(const Ref<Camera>& camera) { Model().camera = camera; }
    void SetFaction(FactionType faction);
    /// The place of an attacker's first hit holds until its power is gone.
    void VisualizeHit(int id, std::uint32_t damage, Vector3 sourceHitPosition);

private:
    void CustomInit() override;
    Routine Fade();

    ModelComponentBool& _vezavidActive;
    ModelComponentBool& _imperialActive;
    ModelComponentBool& _hermitActive;
    std::shared_ptr<const RectScreenHitVisualizerConfig> _config;
    RoutineHandle _fade;
};

} // namespace Qel::Lumo::Client
