/*
 * Draws debug shapes for death zones, beacons and spawn points. Draw works from three collections,
 * and Search, which scans the world for their members, runs only once per SearchPeriod, so most
 * frames cost no scan. Zones and beacons draw themselves through their definitions, while a spawn
 * point has no drawing of its own and gets a capsule here.
 */
#include "client/battle/combat_views/map_gizmos.h"

#include "client/battle/combat_views/map_definitions.h"
#include "platform/scene/debug_lines.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/players/spawn_points.h"

namespace Qel::Lumo::Client {
namespace {

template <class T>
void AddAll(SceneWorld& world, TargetsCollection& targets) {
    for (T* definition : world.FindAll<T>()) {
        targets.Add(definition->Object());
    }
}

} // namespace

void MapGizmos::Draw(SceneWorld& world, float seconds) {
    constexpr float SpawnPointAlpha = 0.35F;
    _untilSearch -= seconds;
    // The countdown starts at 0, so the first call searches before it draws anything.
    if (_untilSearch <= 0) {
        _untilSearch = SearchPeriod;
        Search(world);
    }
    auto& lines = world.Get<DebugLines>();
    for (SceneObject* zone : _deathZones.Targets()) {
        zone->Get<DeathZoneEngineDefinition>().DrawGizmos(lines);
    }
    for (SceneObject* beacon : _beacons.Targets()) {
        beacon->Get<BeaconEngineDefinition>().DrawGizmos(lines);
    }
    for (SceneObject* point : _spawnPoints.Targets()) {
        DebugUtils::DrawCapsule(lines, point->Position() + Vector3::Up * SpawnPointSize, SpawnPointSize, Color::Cyan,
                                SpawnPointAlpha);
    }
}

void MapGizmos::Search(SceneWorld& world) {
    AddAll<DeathZoneEngineDefinition>(world, _deathZones);
    AddAll<BeaconEngineDefinition>(world, _beacons);
    AddAll<SpawnPointViewController>(world, _spawnPoints);
}

} // namespace Qel::Lumo::Client
