#pragma once

#include "platform/graphics/material.h"

/// The values and switches among `Graphics::Globals` that change every lit surface. Terrain is what has the style
/// `Tiles` or `Rock`; props are the rest.
namespace Qel::Platform::SceneProperty {

/// Patterns fade out over the last `DetailFadeDistanceId` metres before these distances.
inline const std::string LimitDetailDistance = "_S_LIMIT_DETAIL_DISTANCE";
inline constexpr PropertyId TerrainDetailRenderDistanceId = "_s_DetailRenderDistanceTerrain";
inline constexpr PropertyId PropsDetailRenderDistanceId = "_s_DetailRenderDistanceProps";
inline constexpr PropertyId DetailFadeDistanceId = "_s_DetailFadeDistance";

/// Wet surfaces are darker and shine. The amounts run from 0 to 1.
inline const std::string Wetness = "_S_WETNESS";
inline constexpr PropertyId WetnessAmountTerrainId = "_WetnessAmountTerrain";
inline constexpr PropertyId WetnessAmountPropsId = "_WetnessAmountProps";

/// Surfaces are wet by that amount up to the water's level, and dry from the second height on.
inline const std::string MainWaterPlaneInfluenceKeyword = "_S_MAIN_WATER_PLANE_INFLUENCE";
inline constexpr PropertyId WaterPlaneAmountId = "_s_WetnessParam06";
inline constexpr PropertyId WaterPlaneLevelId = "_s_WetnessParam05";
inline constexpr PropertyId WaterPlaneReachId = "_s_WetnessParam04";

} // namespace Qel::Platform::SceneProperty
