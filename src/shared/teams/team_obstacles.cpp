/*
 * Adds both obstacle layers to a cast's mask and picks out the obstacles to ignore: those on the
 * shooter's own side that also carry the marker component on the object itself.
 */
#include "shared/teams/team_obstacles.h"

#include "platform/scene/scene_object.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Shared {

LayerMask ProjectileUtils::GetAdditionalObstacleMask(LayerMask mask) {
    return mask | GameLayers::Mask::AdditionalMaskAllyObstacle | GameLayers::Mask::AdditionalMaskEnemyObstacle;
}

bool ProjectileUtils::IsSkipObject(const SceneObject& object, bool isAlly) {
    return object.Layer() == (isAlly ? GameLayers::AllyObstacle : GameLayers::EnemyObstacle) &&
           object.Find<TeamObstacleAllowShoot>() != nullptr;
}

} // namespace Qel::Lumo::Shared
