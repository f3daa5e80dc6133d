/*
 * Shows the aiming crosshair and answers whether a screen point lies in a named aim zone. The
 * crosshair feeds its hit visualizer through one shared model, which is bound while the crosshair
 * is visible and released when it hides. The zones are checked for duplicates on loading, so a
 * later lookup can stop at the first match.
 */
#include "client/battle/hud/window/battle_hud_window.h"

#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void CrosshairView::Describe(Fields& fields) {
    fields.Required("crosshair", _crosshair);
    fields.Required("leftBorder", _leftBorder);
    fields.Required("rightBorder", _rightBorder);
    fields.Required("hitVisualizer", _hitVisualizer);
    fields.Required("activeAim", _activeAim);
}

void CrosshairView::Init() {
    SetVisible(false);
    // Needed beside the call above, which returns early because `_visible` already starts as
    // false.
    Object().SetActive(false);
}

void CrosshairView::SetVisible(bool visible) {
    if (std::exchange(_visible, visible) == visible) {
        return;
    }
    // The change check above keeps Init and Uninit in pairs, however often Show or Hide is
    // repeated.
    visible ? _hitVisualizer->Init(_hitModel, nullptr) : _hitVisualizer->Uninit();
    Object().SetActive(visible);
}

void CrosshairView::SetPosition(Vector2 position, bool clamp) {
    const float x = clamp ? Clamp(position.x, _leftBorder->Position().x, _rightBorder->Position().x) : position.x;
    _crosshair->SetPosition({x, position.y, 0});
}

Vector2 CrosshairView::CaptureTargetPosition() const {
    return World().Get<Screen>().Size() * 0.5F;
}

void ScreenZoneEngine::ZoneConfig::Describe(Fields& fields) {
    fields.Required("zone", zone);
    fields("rects", rects);
}

void ScreenZoneEngine::OnLoaded() {
    for (const ZoneConfig& config : _zones) {
        if (std::ranges::count(_zones, config.zone, &ZoneConfig::zone) > 1) {
            throw ArgumentException(Format("The aim zone {0} is listed twice", config.zone));
        }
    }
}

bool ScreenZoneEngine::IsInZone(AimZone zoneId, Vector2 screenPosition) const {
    const auto config = std::ranges::find(_zones, zoneId, &ZoneConfig::zone);
    // A zone that isn't configured, or has no rectangles, contains no point.
    return config != _zones.end() && std::ranges::any_of(config->rects, [screenPosition](const auto& rect) {
               return rect->ContainsScreenPoint(screenPosition);
           });
}

} // namespace Qel::Lumo::Client
