#pragma once

#include <string_view>

#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
struct CastHit;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {

namespace Constants {

/// The first entity id of the training dummies that a map places.
inline constexpr int DummyEntityId = 200'000;

inline constexpr float EpsilonT0 = 0.0001f;
inline constexpr float EpsilonT1 = 0.001f;
inline constexpr float EpsilonT2 = 0.01f;

} // namespace Constants

/// The scene layers that the game uses.
namespace GameLayers {

inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int WeaponProjectile = 6;
inline constexpr int HitBox = 7;
inline constexpr int Character = 8;
inline constexpr int DeathObject = 9;
inline constexpr int Shield = 10;
inline constexpr int DamageZone = 11;
inline constexpr int AllyObstacle = 12;
inline constexpr int EnemyObstacle = 13;
inline constexpr int TeamRed = 24;
inline constexpr int TeamBlue = 25;
inline constexpr int RenderObject = 31;

namespace Mask {
inline constexpr int Projectile = 1 << Default | 1 << HitBox | 1 << Character | 1 << Shield;
inline constexpr int AdditionalMaskAllyObstacle = 1 << AllyObstacle;
inline constexpr int AdditionalMaskEnemyObstacle = 1 << EnemyObstacle;
} // namespace Mask

inline constexpr std::string_view HighEndTag = "HighEnd";

/// Whether the hit is on the map's own geometry, on a face no steeper than `slope` degrees.
bool IsGround(const Platform::CastHit& hit, float slope);

void SetLayer(Platform::SceneObject& object, int layer, bool allChildren);

} // namespace GameLayers
} // namespace Qel::Lumo::Shared
