#include "client/battle/camera_render/scene_settings.h"

#include "base/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene_properties.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

using namespace SceneProperty;

void SceneSettingsBase::OnEnabled() {
    ApplySceneSettings(World().Get<Graphics>().Globals());
}

void SceneSettingsDetailDistance::Describe(Fields& fields) {
    fields("limitDetailDistance", _limitDetailDistance);
    fields("terrainDetailRenderDistance", _terrainDetailRenderDistance);
    fields("propsDetailRenderDistance", _propsDetailRenderDistance);
    fields("detailFadeDistance", _detailFadeDistance);
}

void SceneSettingsDetailDistance::ApplySceneSettings(MaterialValues& globals) const {
    globals.SetKeyword(LimitDetailDistance, _limitDetailDistance);
    globals.SetFloat(TerrainDetailRenderDistanceId, _terrainDetailRenderDistance);
    globals.SetFloat(PropsDetailRenderDistanceId, _propsDetailRenderDistance);
    globals.SetFloat(DetailFadeDistanceId, _detailFadeDistance);
}

void SceneSettingsWetness::Describe(Fields& fields) {
    fields("enableWetness", _enableWetness);
    fields("wetnessAmountTerrain", _wetnessAmountTerrain);
    fields("wetnessAmountProps", _wetnessAmountProps);
    fields("enableWaterPlaneInfluence", _enableWaterPlaneInfluence);
    fields("waterPlaneLevel", _waterPlaneLevel);
    fields("mainWaterInflAmount", _mainWaterInflAmount);
    fields("mainWaterInflDistance", _mainWaterInflDistance);
}

void SceneSettingsWetness::ApplySceneSettings(MaterialValues& globals) const {
    globals.SetKeyword(Wetness, _enableWetness && (_wetnessAmountTerrain > 0 || _wetnessAmountProps > 0));
    globals.SetFloat(WetnessAmountTerrainId, _wetnessAmountTerrain);
    globals.SetFloat(WetnessAmountPropsId, _wetnessAmountProps);

    globals.SetKeyword(MainWaterPlaneInfluenceKeyword, _enableWaterPlaneInfluence);
    globals.SetFloat(WaterPlaneAmountId, _mainWaterInflAmount);
    globals.SetFloat(WaterPlaneLevelId, _waterPlaneLevel);
    globals.SetFloat(WaterPlaneReachId, _waterPlaneLevel + _mainWaterInflDistance);
}

} // namespace Qel::Lumo::Client
