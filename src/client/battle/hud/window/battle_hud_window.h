#pragma once

#include "client/gui/components/hit_visualizer.h"
#include "client/gui/registry/window_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Client {

/// Carries what aiming needs of the screen, from the battle's start to its results.
class BattleHudWindow final : public BaseWindow {};

class CrosshairView final : public SceneComponent, public ICrosshairUI {
public:
    void Describe(Fields& fields) override;

    void Init() override;
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Hit() override { _hitModel->OnHit.Dispatch(this); }
    void Kill() override { _hitModel->OnKill.Dispatch(this); }
    /// With `clamp` it stays between the two borders.
    void SetPosition(Vector2 position, bool clamp) override;
    Vector2 CaptureTargetPosition() const override;
    void SetActiveAim(bool value) override { _activeAim->SetAlpha(value ? 1 : 0); }

private:
    void SetVisible(bool visible);

    Ref<SceneObject> _crosshair;
    Ref<SceneObject> _leftBorder;
    Ref<SceneObject> _rightBorder;
    Ref<GuiComponentHitVisualizer> _hitVisualizer;
    Ref<CanvasGroup> _activeAim;
    std::shared_ptr<ModelComponentHitVisualizer> _hitModel = std::make_shared<ModelComponentHitVisualizer>();
    bool _visible = false;
};

/// The aim zones, as rectangles of the template. A zone may be listed once.
class ScreenZoneEngine final : public SceneComponent, public IAimZoneResolver {
public:
    void Describe(Fields& fields) override { fields("zones", _zones); }
    void OnLoaded() override;
    bool IsInZone(AimZone zoneId, Vector2 screenPosition) const override;

private:
    struct ZoneConfig {
        AimZone zone = AimZone::Yellow;
        std::vector<Ref<RectTransform>> rects;

        void Describe(Fields& fields);
    };

    std::vector<ZoneConfig> _zones;
};

} // namespace Qel::Lumo::Client
