#pragma once

#include <span>
#include <vector>

#include "platform/graphics/lighting.h"
#include "platform/graphics/viewpoint.h"

namespace Qel::Platform {

class Renderable;

/// How a thing is shown on its own, outside any map: from the front and a little above, in neutral light.
namespace Studio {

inline constexpr Vector3 ViewAngles{14, 212, 0};
inline constexpr Vector3 SunAngles{42, 160, 0};
inline constexpr Color SunColor{1, 0.95F, 0.87F};
inline constexpr float SunIntensity = 2.1F;

/// The meshes that an object or a template shows when it is active.
std::vector<const Renderable*> ShownMeshes(const SceneObject& root);

/// A view from these Euler angles that the things just fill.
Viewpoint Frame(std::span<const Renderable* const> things, Vector3 angles, Vector2 pixels, float margin);

/// Thin haze, and shadows that reach just past what is framed.
Atmosphere AirFor(const Viewpoint& view);

} // namespace Studio
} // namespace Qel::Platform
