/*
 * Converts battlefield places to picture places with a scale and an offset per axis. Both are
 * derived from two scene markers whose places on the picture the caller supplies.
 */
#include "client/battle/hud/minimap/minimap_manager.h"

#include "client/battle/hud/minimap/floor_plan.h"
#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.UI.Minimap.MinimapManager");

} // namespace

void MinimapMarkerConfig::Describe(Fields& fields) {
    // Unlike the spawn points, the markers may be absent; SetMinimapUIMarkerPosition checks for
    // that.
    fields("markerA", markerA);
    fields("markerB", markerB);
    fields.Required("teamADefaultSpawnPoint", teamADefaultSpawnPoint);
    fields.Required("teamBDefaultSpawnPoint", teamBDefaultSpawnPoint);
}

MinimapManager::MinimapManager(const SceneWorld& world) : _config(world.FindFirst<MinimapMarkerConfig>()) {}

void MinimapManager::SetMinimapUIMarkerPosition(Vector2 positionA, Vector2 positionB) {
    if (!_config || !_config->markerA || !_config->markerB) {
        // Logs once per manager, however often a minimap asks.
        if (!std::exchange(_errorShown, true)) {
            Log.Error("Current map doesn't have minimap synchronization marker. Please assign them in map");
        }
        return;
    }
    const Vector2 worldA = OnGround(_config->markerA->Position());
    const Vector2 inWorld = OnGround(_config->markerB->Position()) - worldA;
    const Vector2 onPicture = positionB - positionA;
    // The markers must differ in both x and z. With A at (10, 20), B at (30, 60) and picture
    // places (0, 0) and (100, 100), the multiplier is (5, 2.5) and the addend (-50, -50), which
    // takes B to (100, 100).
    _multiplier = {onPicture.x / inWorld.x, onPicture.y / inWorld.y};
    _addend = positionA - Scale(worldA, _multiplier);
}

void AddMinimapContent(ContentTypes& types) {
    types.Add<FloorPlan>("FloorPlan");
    types.Add<MinimapMarkerConfig>("MinimapMarkerConfig");
}

} // namespace Qel::Lumo::Client
