/*
 * Turns the settings of a scene into shader globals: keywords, numbers, vectors and textures
 * written to the one MaterialValues that Graphics hands out. Being enabled and being started both
 * lead to the virtual ApplySceneSettings, where each concrete component writes its own share.
 * Because the globals outlive the scene that set them, the components also write off states, such
 * as a cleared keyword, an amount of -1 or a black texture, over what an earlier scene left. Order
 * matters for wetness, where a reset comes first and later steps switch single features back on.
 */
#include "client/battle/camera_render/scene_settings.h"

#include <algorithm>
#include <limits>

#include <glm/matrix.hpp>

#include "base/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene_properties.h"
#include "platform/math/matrix.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

using namespace ArrayMatHelper;
using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
using ArrayMatHelper::ShaderProperties::SceneGlobals::WetnessParams;

/// A matrix as the four rows that the globals keep of it.
std::array<Vector4, 4> Rows(const Matrix4& matrix) {
    std::array<Vector4, 4> rows;
    for (int row = 0; row < 4; ++row) {
        // The first index of the matrix is the column, so a row gathers one component from each of
        // the four columns. A translation, held in matrix[3], thus ends up in the w of the first
        // three rows.
        rows[row] = {matrix[0][row], matrix[1][row], matrix[2][row], matrix[3][row]};
    }
    return rows;
}

/// No translation, a turn and a uniform scale.
Matrix4 TurnAndScale(Quaternion rotation, float scale) {
    return ToMatrix(Pose{{}, rotation, Vector3::One * scale});
}

// One table shared by all scenes, built on the first call, so that it can be set or read whatever
// the order of static initialisation. The returned reference lets SetConversionTable replace it in
// place.
AssetPath& StoredConversionTable() {
    static AssetPath table;
    return table;
}

} // namespace

void SceneSettingsBase::OnEnabled() {
    ApplySceneSettings(World().Get<Graphics>().Globals());
}

void SceneSettingsBase::OnStart() {
    ApplySceneSettings(World().Get<Graphics>().Globals());
}

void SceneGlobalsAdditionalMap::Describe(Fields& fields) {
    fields("enableMap", enableMap);
    fields("mapAmount", mapAmount);
    fields("mapTile", mapTile);
    fields("mapSmoothness", mapSmoothness);
    fields("mapOpacity", mapOpacity);
    fields("mapTexture", mapTexture);
    fields("mapHeightDerivatives", mapHeightDerivatives);
}

// The kind and number choose the globals that SetGlobalTextures binds, so they must be set before
// it runs. They start as props map 0 and are not among the described fields; left unset, several
// maps would bind to that same slot.
void SceneGlobalsAdditionalMap::SetTypeAndNumber(bool isTerrain, int number) {
    _isTerrainMap = isTerrain;
    _mapNumber = number;
}

Vector4 SceneGlobalsAdditionalMap::GetSettingsVector(float mapsTile) const {
    // An amount of 0 counts as off and is sent as -1, so a first component of 0 or more always
    // means a map that is on. With a mapTile of 2 and a mapsTile of 50 the second component is
    // 100.
    const bool isOn = enableMap && mapTexture && mapAmount > 0;
    return {isOn ? mapAmount : -1, mapTile * mapsTile, mapSmoothness, mapOpacity};
}

void SceneGlobalsAdditionalMap::SetGlobalTextures(MaterialValues& globals) const {
    const std::span<const PropertyId> colours =
        _isTerrainMap ? std::span<const PropertyId>(AdditionalTerrainMapsIds) : AdditionalPropsMapsIds;
    const std::span<const PropertyId> reliefs =
        _isTerrainMap ? std::span<const PropertyId>(AdditionalTerrainNormalMapsIds) : AdditionalPropsNormalMapsIds;
    // The number is checked against the colour ids alone, so each kind needs at least as many
    // relief ids as colour ids.
    if (_mapNumber < 0 || static_cast<std::size_t>(_mapNumber) >= colours.size()) {
        return;
    }
    const auto number = static_cast<std::size_t>(_mapNumber);
    // Without a texture the colour global keeps what it last held, and the amount of -1 from
    // GetSettingsVector marks the map as off. The relief below is written either way, so that no
    // earlier scene's slopes show under this map.
    if (mapTexture) {
        globals.SetTexture(colours[number], mapTexture.path);
    }
    globals.SetTexture(reliefs[number], mapHeightDerivatives ? mapHeightDerivatives.path : BlackTexture);
}

Vector4 SceneGlobalsAdditionalMap::SetTexturesAndReturnVector(MaterialValues& globals, float mapsTile) const {
    SetGlobalTextures(globals);
    return GetSettingsVector(mapsTile);
}

// The slot that a map is described into also becomes its number and its index in the vector array.
// The vectors last applied are not described, as ApplySceneSettings derives them afresh.
void SceneSettings::Describe(Fields& fields) {
    fields("additionalPropsMap00", _additionalPropsMaps[0]);
    fields("additionalPropsMap01", _additionalPropsMaps[1]);
    fields("additionalPropsMap02", _additionalPropsMaps[2]);
    fields("useAdditionalNormalMaps", _useAdditionalNormalMaps);
    fields("additionalTerrainMap", _additionalTerrainMap);
    fields("ditherNoiseMap", _ditherNoiseMap);
    fields("noiseUVScale", _noiseUVScale);
    fields("x5", _x5);
    fields("noiseIncrement", _noiseIncrement);
}

const AssetPath& SceneSettings::ConversionTable() {
    return StoredConversionTable();
}

// Only stores the path: the globals take it when a SceneSettings is next applied. An empty table
// binds nothing then, so a table bound earlier stays.
void SceneSettings::SetConversionTable(AssetPath table) {
    StoredConversionTable() = std::move(table);
}

void SceneSettings::ApplySceneSettings(MaterialValues& globals) const {
    globals.SetKeyword(AdditionalDerivativesMapsKeyword, _useAdditionalNormalMaps);
    // The numbers are the record's own, so they are set here rather than read from content.
    auto maps = _additionalPropsMaps;
    // A copy, as with the props maps: this method is const, while SetTypeAndNumber changes the
    // record it is called on.
    auto terrain = _additionalTerrainMap;
    for (std::size_t number = 0; number < maps.size(); ++number) {
        maps[number].SetTypeAndNumber(false, static_cast<int>(number));
    }
    terrain.SetTypeAndNumber(true, 0);

    for (std::size_t number = 0; number < maps.size(); ++number) {
        // Kept in a mutable member, so that the const accessors can report what was last applied.
        _additionalPropsMapsSettings[number] =
            maps[number].SetTexturesAndReturnVector(globals, AdditionalPropsMapsUVScale);
    }
    // Maps that are off are sent too, with their -1, so that each vector's index remains the
    // number of its map's textures.
    globals.SetVectorArray(AdditionalPropsMapsParamsId, _additionalPropsMapsSettings);
    // One map that is on suffices: amounts of 2, -1 and -1 set the keyword, three of -1 clear it.
    globals.SetKeyword(AdditionalPropsMapsKeyword,
                       std::ranges::any_of(_additionalPropsMapsSettings, [](Vector4 map) { return map.x >= 0; }));

    // This keyword follows the enable flag alone; the vector's amount also tells of a missing
    // texture or a zero amount.
    globals.SetKeyword(AdditionalTerrainMapKeyword, terrain.EnableMap());
    _additionalTerrainMapSettings = terrain.SetTexturesAndReturnVector(globals, AdditionalTerrainMapsUVScale);
    globals.SetVector(AdditionalTerrainMapParamsId, _additionalTerrainMapSettings);

    globals.SetTexture(DitherNoiseMapId, _ditherNoiseMap ? _ditherNoiseMap.path : BlackTexture);
    globals.SetFloat(NoiseIncrementId, _noiseIncrement);
    // A scale of 0.5 is sent as 2.5 with _x5 set, and as 0.5 without it.
    globals.SetFloat(NoiseUVScaleId, _noiseUVScale * (_x5 ? 5.0F : 1.0F));

    if (const AssetPath& table = ConversionTable()) {
        globals.SetTexture(MaterialIdConversionTableId, table.path);
    }
}

void SceneSettingsDetailDistance::Describe(Fields& fields) {
    fields("limitDetailDistance", _limitDetailDistance);
    fields("terrainDetailRenderDistance", _terrainDetailRenderDistance);
    fields("propsDetailRenderDistance", _propsDetailRenderDistance);
    fields("detailFadeDistance", _detailFadeDistance);
}

void SceneSettingsDetailDistance::ApplySceneSettings(MaterialValues& globals) const {
    if (_limitDetailDistance) {
        globals.SetKeyword(LimitDetailDistance, true);
        globals.SetFloat(TerrainDetailRenderDistanceId, _terrainDetailRenderDistance);
        globals.SetFloat(PropsDetailRenderDistanceId, _propsDetailRenderDistance);
        globals.SetFloat(DetailFadeDistanceId, _detailFadeDistance);
        return;
    }
    // Without a limit both distances are still written, at 10000, so that values from a limited
    // scene do not remain. The fade distance is written only with a limit, and otherwise keeps its
    // last value.
    globals.SetFloat(TerrainDetailRenderDistanceId, DetailRenderDistanceOMaxOverride);
    globals.SetFloat(PropsDetailRenderDistanceId, DetailRenderDistanceOMaxOverride);
    globals.SetKeyword(LimitDetailDistance, false);
}

// Leaves a complete dry state behind. It is static, so it can be called without a wetness
// component. Wetness and WetnessIsDisabled are kept as opposites here and in ApplySceneSettings,
// and must be changed together.
void SceneSettingsWetnessBase::ResetKeywords(MaterialValues& globals) {
    globals.SetKeyword(WetnessIsDisabled, true);
    for (const std::string* keyword :
         {&Wetness, &WetnessFlowmapKeyword, &MainWaterPlaneInfluenceKeyword, &MixWaterFog}) {
        globals.SetKeyword(*keyword, false);
    }
}

void SceneSettingsWetnessBase::Describe(Fields& fields) {
    fields("enableWetness", _enableWetness);
    fields("wetnessAmountTerrain", _wetnessAmountTerrain);
    fields("wetnessAmountProps", _wetnessAmountProps);
}

void SceneSettingsWetnessBase::ApplySceneSettings(MaterialValues& globals) const {
    // The reset must come first, since the lines below may turn Wetness on again. It also clears
    // the keywords for the flow map, the water plane and the fog mix, which this method does not
    // turn back on.
    ResetKeywords(globals);
    globals.SetFloat(WetnessAmountTerrainId, _enableWetness ? _wetnessAmountTerrain : 0);
    globals.SetFloat(WetnessAmountPropsId, _enableWetness ? _wetnessAmountProps : 0);
    // For a float, min() is the smallest positive normal number, about 1.2e-38, not the most
    // negative one. So an amount of 0 or below is dry, and terrain at 0 with props at 0.2 is wet.
    constexpr float Least = std::numeric_limits<float>::min();
    const bool isWet = _enableWetness && (_wetnessAmountTerrain > Least || _wetnessAmountProps > Least);
    globals.SetKeyword(Wetness, isWet);
    globals.SetKeyword(WetnessIsDisabled, !isWet);
}

void SceneSettingsWetness::Describe(Fields& fields) {
    // The base's fields are private to it, so only this call gets them described along with the
    // ones below.
    SceneSettingsWetnessBase::Describe(fields);
    fields("wetnessDerivativeMap", _wetnessDerivativeMap);
    fields("wetnessFlowMap", _wetnessFlowMap);
    fields("derivativeMapScale", _derivativeMapScale);
    fields("derivativeMapTile", _derivativeMapTile);
    fields("uvJump", _uvJump);
    fields("flowSpeedScale", _flowSpeedScale);
    fields("debugWetnessFlow", _debugWetnessFlow);
    fields("enableWaterPlaneInfluence", _enableWaterPlaneInfluence);
    fields("waterPlaneLevel", _waterPlaneLevel);
    fields("mainWaterInflAmount", _mainWaterInflAmount);
    fields("mainWaterInflDistance", _mainWaterInflDistance);
    fields("causticsAmount", _causticsAmount);
    fields("causticsFade", _causticsFade);
    fields("causticsUVScale", _causticsUVScale);
    fields("dirLight", _dirLight);
    fields("causticsMap", _causticsMap);
}

void SceneSettingsWetness::ApplySceneSettings(MaterialValues& globals) const {
    // The base must run first: its reset clears the flow map and water plane keywords, and would
    // undo the two steps below if it came after them.
    SceneSettingsWetnessBase::ApplySceneSettings(globals);
    ApplyFlowMap(globals);
    ApplyWaterPlane(globals);
}

void SceneSettingsWetness::ApplyFlowMap(MaterialValues& globals) const {
    constexpr float LeastJump = 0.01F;
    // A derivative map is needed in any case, and with it either a flow map or a jump of more than
    // 0.01 in either direction. Without a flow map, a jump of 0.005 turns the flow off, while one
    // of -0.25 leaves it on with a black flow map.
    if (!_wetnessDerivativeMap || (!_wetnessFlowMap && std::abs(_uvJump) <= LeastJump)) {
        globals.SetKeyword(WetnessFlowmapKeyword, false);
        return;
    }
    globals.SetKeyword(WetnessFlowmapKeyword, true);
    // The order here is the order of the first four WetnessParams ids; ApplyWaterPlane fills the
    // next four, 4 to 7.
    const std::array values{_derivativeMapScale, _derivativeMapTile, _uvJump, _flowSpeedScale};
    for (std::size_t index = 0; index < values.size(); ++index) {
        globals.SetFloat(WetnessParams[index], values[index]);
    }
    globals.SetTexture(WetnessDerivativeMapId, _wetnessDerivativeMap.path);
    globals.SetTexture(WetnessFlowMapId, _wetnessFlowMap ? _wetnessFlowMap.path : BlackTexture);
    globals.SetKeyword(DebugWaterFlowKeyword, _debugWetnessFlow);
}

void SceneSettingsWetness::ApplyWaterPlane(MaterialValues& globals) const {
    if (!_enableWaterPlaneInfluence) {
        // Only the keyword is cleared. The numbers of the plane and the caustics stay as they were
        // last set.
        globals.SetKeyword(MainWaterPlaneInfluenceKeyword, false);
        return;
    }
    globals.SetKeyword(MainWaterPlaneInfluenceKeyword, true);
    // The distance is sent as a height: a level of 2 and a distance of 0.5 give 2.5 here and 2 in
    // the next value.
    globals.SetFloat(WetnessParams[4], _mainWaterInflDistance + _waterPlaneLevel);
    globals.SetFloat(WetnessParams[5], _waterPlaneLevel);
    globals.SetFloat(WetnessParams[6], _mainWaterInflAmount);
    globals.SetFloat(WetnessParams[7], 0);
    ApplyCaustics(globals);
}

void SceneSettingsWetness::ApplyCaustics(MaterialValues& globals) const {
    if (!_causticsMap) {
        // An amount of -1 marks the caustics as off; the texture, fade and transform are then left
        // untouched.
        globals.SetFloat(UnderwaterCausticsAmountId, -1);
        return;
    }
    constexpr float QuarterTurn = 90;
    globals.SetTexture(UnderwaterCausticsMapId, _causticsMap.path);
    globals.SetFloat(UnderwaterCausticsAmountId, _causticsAmount);
    // Sent as a reciprocal, so a fade over 4 metres becomes 0.25.
    globals.SetFloat(UnderwaterCausticFadeDepthId, 1 / _causticsFade);
    // For a turn with a uniform scale, the transpose is the opposite turn with the same scale, so
    // it takes world directions into the light's own axes while still scaling by _causticsUVScale.
    // Without a light, a fixed quarter turn about x is used.
    const Matrix4 transform = _dirLight ? glm::transpose(TurnAndScale(_dirLight->Rotation(), _causticsUVScale))
                                        : TurnAndScale(Quaternion::Euler({QuarterTurn, 0, 0}), _causticsUVScale);
    globals.SetVectorArray(UnderwaterCausticsUVTransformId, Rows(transform));
}

void SceneSettingsBakedLighting::Describe(Fields& fields) {
    fields("enableMonoSH", _enableMonoSH);
}

// Written whether on or off, so a scene with this component replaces the choice of the scene
// before it.
void SceneSettingsBakedLighting::ApplySceneSettings(MaterialValues& globals) const {
    globals.SetKeyword(MonoSHKeyword, _enableMonoSH);
}

} // namespace Qel::Lumo::Client
