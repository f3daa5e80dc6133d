#pragma once

#include <array>
#include <string>

#include "platform/graphics/material.h"

/// The names of the values and switches among `Graphics::Globals` that change every lit surface: what a scene's
/// settings write and the surface shaders read. Terrain is what has the style `Tiles` or `Rock`; props are the rest.
/// Textures are named by the path of a texture's file ("Textures/Soot"); `BlackTexture` stands for none.
namespace Qel::Platform::ArrayMatHelper {

inline const std::string BlackTexture = "black";

/// Patterns fade out over the last `DetailFadeDistanceId` metres before these distances.
inline constexpr PropertyId TerrainDetailRenderDistanceId = "_s_DetailRenderDistanceTerrain";
inline constexpr PropertyId PropsDetailRenderDistanceId = "_s_DetailRenderDistanceProps";
inline constexpr PropertyId DetailFadeDistanceId = "_s_DetailFadeDistance";

/// Up to three maps painted over props and one over terrain, each a colour with a mask in its alpha and a map of the
/// slopes of its relief. Their parameters are (amount, tile, smoothness, opacity): an amount of -1 is off; up to 1 it
/// fills the hollows of a surface within the mask (terrain by its height, props by how shut in they are), up to 2 all
/// of the mask, up to 3 everything. The map repeats every 2,500 / tile metres.
inline constexpr PropertyId AdditionalPropsMapsParamsId = "_s_AdditionalPropsMapsParams"; ///< An array of three.
inline constexpr PropertyId AdditionalTerrainMapParamsId = "_s_AdditionalTerrainMapParams";
inline constexpr std::array<PropertyId, 3> AdditionalPropsMapsIds{"_s_AddPropsMapAlbedo00", "_s_AddPropsMapAlbedo01",
                                                                  "_s_AddPropsMapAlbedo02"};
inline constexpr std::array<PropertyId, 3> AdditionalPropsNormalMapsIds{
    "_s_AddPropsMapNormal00", "_s_AddPropsMapNormal01", "_s_AddPropsMapNormal02"};
inline constexpr std::array<PropertyId, 1> AdditionalTerrainMapsIds{"_s_AddTerrainMapAlbedo00"};
inline constexpr std::array<PropertyId, 1> AdditionalTerrainNormalMapsIds{"_s_AddTerrainMapNormal00"};

/// A tiling noise by which fades are dithered, in texels a pixel, moved on by the increment in each second.
inline constexpr PropertyId DitherNoiseMapId = "_s_DitherNoiseMap";
inline constexpr PropertyId NoiseIncrementId = "_s_NoiseInc";
inline constexpr PropertyId NoiseUVScaleId = "_s_NoiseUVScale";
/// A row of texels, one a material id (`Material::MaterialId`): how much of the additional props maps (red) and of the
/// terrain map (green) a surface of that material takes. Without it a material with an id takes all of them.
inline constexpr PropertyId MaterialIdConversionTableId = "_MatIDConversionTable";

/// Wet surfaces are darker and shine. The amounts run from 0 to 1.
inline constexpr PropertyId WetnessAmountTerrainId = "_WetnessAmountTerrain";
inline constexpr PropertyId WetnessAmountPropsId = "_WetnessAmountProps";
/// Water runs over wet ground: the slopes of its ripples, moved along the flow map's directions.
inline constexpr PropertyId WetnessDerivativeMapId = "_s_WetnessDerivMap";
inline constexpr PropertyId WetnessFlowMapId = "_s_WetnessFlowmap";

/// Light through the water's surface, on what lies under it: the pattern, its strength (-1: none), 1 / the depth over
/// which it fades, and the turn from the world to the pattern's plane, scaled.
inline constexpr PropertyId UnderwaterCausticsAmountId = "_s_UnderwaterCausticsAmount";
inline constexpr PropertyId UnderwaterCausticFadeDepthId = "_s_UnderwaterCausticsFadeDepth";
inline constexpr PropertyId UnderwaterCausticsMapId = "_s_UnderwaterCausticsMap";
inline constexpr PropertyId UnderwaterCausticsUVTransformId = "_s_UnderwaterCausticsUVTransform"; ///< Four rows.

namespace ShaderProperties::SceneGlobals {

/// The ripples' strength, tile, jump and speed; the height where the water's wetness ends, the water's level, the
/// wetness at the water; the last is unused.
inline constexpr std::array<PropertyId, 8> WetnessParams{"_s_WetnessParam00", "_s_WetnessParam01", "_s_WetnessParam02",
                                                         "_s_WetnessParam03", "_s_WetnessParam04", "_s_WetnessParam05",
                                                         "_s_WetnessParam06", "_s_WetnessParam07"};

} // namespace ShaderProperties::SceneGlobals

namespace ShaderKeywords::SceneGlobals {

inline const std::string LimitDetailDistance = "_S_LIMIT_DETAIL_DISTANCE";
inline const std::string Wetness = "_S_WETNESS";
inline const std::string WetnessIsDisabled = "_S_WETNESS_IS_DISABLED";
inline const std::string WetnessFlowmapKeyword = "_S_WETNESS_FLOWMAP";
/// Surfaces are wet up to the water's level, and dry from the reach above it on.
inline const std::string MainWaterPlaneInfluenceKeyword = "_S_MAIN_WATER_PLANE_INFLUENCE";
/// Fog under the water's colour; no scene turns it on.
inline const std::string MixWaterFog = "_S_MIX_WATER_FOG";
/// Shows the flow map's directions in place of the surfaces' colours.
inline const std::string DebugWaterFlowKeyword = "_DEBUG_WATER_FLOW";
inline const std::string AdditionalPropsMapsKeyword = "_S_ADDITIONAL_PROPS_MAPS";
inline const std::string AdditionalTerrainMapKeyword = "_S_ADDITIONAL_TERRAIN_MAP";
/// The additional maps' relief turns the surfaces' normals.
inline const std::string AdditionalDerivativesMapsKeyword = "_S_ADDITIONAL_DERIVATIVES";
/// The light that a scene bakes in is one band of spherical harmonics, a direction with its light, over the sky's and
/// the ground's: surfaces facing that way are brighter in the shade.
inline const std::string MonoSHKeyword = "_S_LIGHTMAP_MONO_SH";

} // namespace ShaderKeywords::SceneGlobals

} // namespace Qel::Platform::ArrayMatHelper
