/*
 * Gives access to the crosshair, the aim zones and the visibility markers of the HUD window it
 * sits on. InitWith looks up the crosshair and the marker manager among the children, while the
 * aim zone resolver is a described field.
 */
#include "client/battle/game/battle_hud_service.h"

#include "client/battle/hud/window/visibility_markers.h"
#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

void EngineBattleHudService::Describe(Fields& fields) {
    fields("screenZone", _screenZone);
}

void EngineBattleHudService::InitWith() {
    _crosshair = Object().FindInChildren<ICrosshairUI>(Inactive::Include);
    _markers = Object().FindInChildren<VisibilityMarkerManager>();
    _initialized = true;
}

ICrosshairUI& EngineBattleHudService::GetCrosshair() const {
    EnsureInitialized();
    return *_crosshair;
}

IAimZoneResolver& EngineBattleHudService::GetAimZoneResolver() const {
    EnsureInitialized();
    return *_screenZone;
}

// Goes straight to the manager that InitWith finds, without the check that the getters make, so
// InitWith must have run.
IVisibilityMarkerUI& EngineBattleHudService::CreateVisibilityMarker() const {
    return _markers->CreateMarker();
}

void EngineBattleHudService::RemoveVisibilityMarker(IVisibilityMarkerUI& marker) const {
    _markers->RemoveVisibilityMarker(marker);
}

void EngineBattleHudService::EnsureInitialized() const {
    if (!_initialized) {
        throw LumoException("Battle HUD not initialized");
    }
}

} // namespace Qel::Lumo::Client
