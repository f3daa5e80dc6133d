#pragma once

#include <string_view>
#include <vector>

#include "shared/views/projectile_spawn_points.h"

namespace Qel::Lumo::Client {

/// The spawn points and muzzles of a view that shoots.
class SpawnerPoints {
public:
    /// Lists them among the fields of the view.
    void Describe(Fields& fields);
    void Initialize() { _spawnPoints = ProjectileSpawnPoints::Of(_projectileSpawnPoints); }

    const ProjectileSpawnPoints& SpawnPoints() const { return _spawnPoints; }
    /// The muzzles take turns. Without any it warns, naming the `kind` of view, and gives null.
    SceneObject* NextMuzzle(std::string_view kind, const SceneObject& view);

private:
    std::vector<Ref<SceneObject>> _projectileSpawnPoints;
    std::vector<Ref<SceneObject>> _muzzleSpawnPoints;
    ProjectileSpawnPoints _spawnPoints;
    std::size_t _muzzleIndex = 0;
};

} // namespace Qel::Lumo::Client
