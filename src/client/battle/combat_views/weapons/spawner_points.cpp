/*
 * Lists a view's spawn points and muzzles as fields, and hands out the muzzles in rotation.
 */
#include "client/battle/combat_views/weapons/spawner_points.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Ecs.Views.WeaponViewController");

}

void SpawnerPoints::Describe(Fields& fields) {
    fields("projectileSpawnPoints", _projectileSpawnPoints);
    fields("muzzleSpawnPoints", _muzzleSpawnPoints);
}

SceneObject* SpawnerPoints::NextMuzzle(std::string_view kind, const SceneObject& view) {
    if (_muzzleSpawnPoints.empty()) {
        Log.Warn("Muzzle spawn point not found ({0}={1},index={2})", kind, view.Name(), _muzzleIndex);
        return nullptr;
    }
    // The index moves before it is used, so three muzzles are given as 1, 2, 0. The empty check
    // above also keeps this from dividing by zero.
    _muzzleIndex = (_muzzleIndex + 1) % _muzzleSpawnPoints.size();
    return _muzzleSpawnPoints[_muzzleIndex].Get();
}

} // namespace Qel::Lumo::Client
