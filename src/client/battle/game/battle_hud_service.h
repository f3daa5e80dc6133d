#pragma once

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Shared {
class IVisibilityMarkerUI;
}

namespace Qel::Lumo::Client {

class VisibilityMarkerManager;

/// Sits on the battle's HUD window, and lends the aiming systems its crosshair and its aim zones.
class EngineBattleHudService final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    /// Finds the crosshair below the window, shown or not, and the markers' manager.
    void InitWith();
    /// Both throw before `InitWith`.
    ICrosshairUI& GetCrosshair() const;
    IAimZoneResolver& GetAimZoneResolver() const;

    IVisibilityMarkerUI& CreateVisibilityMarker() const;
    void RemoveVisibilityMarker(IVisibilityMarkerUI& marker) const;

private:
    void EnsureInitialized() const;

    bool _initialized = false;
    Ref<ICrosshairUI> _crosshair;
    Ref<IAimZoneResolver> _screenZone;
    Ref<VisibilityMarkerManager> _markers;
};

} // namespace Qel::Lumo::Client
