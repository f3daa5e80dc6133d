#pragma once

#include "shared/foundation/targets_collection.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DebugLines;
}

namespace Qel::Lumo::Client {

/// The shapes of what the loaded map defines, for a developer: the volumes that kill, the beacons' cylinders and the
/// spawn points. Looks for them again every second, so that a map loaded later shows too.
class MapGizmos {
public:
    static constexpr float SearchPeriod = 1; ///< Seconds.
    static constexpr float SpawnPointSize = 1.5F;

    /// For one frame. `seconds` is the frame's own time.
    void Draw(SceneWorld& world, float seconds);

private:
    void Search(SceneWorld& world);

    Shared::TargetsCollection _deathZones;
    Shared::TargetsCollection _beacons;
    Shared::TargetsCollection _spawnPoints;
    float _untilSearch = 0;
};

} // namespace Qel::Lumo::Client
