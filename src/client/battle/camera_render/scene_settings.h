#pragma once

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class MaterialValues;
}

namespace Qel::Lumo::Client {

/// Publishes values of its scene to every surface. They hold until another scene sets its own.
class SceneSettingsBase : public SceneComponent {
protected:
    virtual void ApplySceneSettings(MaterialValues& globals) const = 0;

private:
    void OnEnabled() override;
};

class SceneSettingsDetailDistance final : public SceneSettingsBase {
public:
    void Describe(Fields& fields) override;

private:
    void ApplySceneSettings(MaterialValues& globals) const override;

    bool _limitDetailDistance = false;
    float _terrainDetailRenderDistance = 250;
    float _propsDetailRenderDistance = 250;
    float _detailFadeDistance = 250;
};

class SceneSettingsWetness final : public SceneSettingsBase {
public:
    void Describe(Fields& fields) override;

private:
    void ApplySceneSettings(MaterialValues& globals) const override;

    bool _enableWetness = false;
    float _wetnessAmountTerrain = 0;
    float _wetnessAmountProps = 0;
    bool _enableWaterPlaneInfluence = false;
    float _waterPlaneLevel = 0;
    float _mainWaterInflAmount = 0;
    float _mainWaterInflDistance = 0.001F; ///< How far above the water things are still damp.
};

} // namespace Qel::Lumo::Client
