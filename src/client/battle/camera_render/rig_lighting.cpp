/*
 * Lets the active virtual camera change the scene's fog and lights, in step with the blend between
 * views. Each look adds itself to its camera's state through `Amend`; when the rig is updated, the
 * look finds itself among the blended entries and applies itself with the weight it finds there.
 * Fog goes through one shared manager, which keeps the sky's own values from the first change
 * until they are restored. Lights are written directly, after a getter has found them either by
 * direct reference or by ids in a loaded scene.
 */
#include "client/battle/camera_render/rig_lighting.h"

#include "base/fields.h"
#include "base/format.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

void Write(Atmosphere& air, const SceneLightingManager::Fog& fog) {
    air.fogEnabled = fog.enabled;
    air.fogColor = fog.color;
    air.fogDensity = fog.density;
}

} // namespace

void SceneLightingManager::SetFog(const Fog& fog) {
    Atmosphere& air = _world.Get<Graphics>().CurrentAtmosphere();
    // Settings are compared by address, so the sky's own fog is saved once per sky and not again
    // on each frame of a blend, when it would already hold a view's values.
    if (!_changedSky || &_changedSky->Settings() != &air) {
        // Must come before `_ownFog` is overwritten: the previous sky still needs those values
        // back.
        RestoreDefaultSceneLighting();
        for (Sky* sky : _world.FindAll<Sky>()) {
            if (&sky->Settings() == &air) {
                _changedSky = sky;
            }
        }
        _ownFog = {air.fogEnabled, air.fogColor, air.fogDensity};
    }
    Write(air, fog);
}

void SceneLightingManager::RestoreDefaultSceneLighting() {
    // The exchange empties `_changedSky`, so a second call writes nothing and the next `SetFog`
    // saves afresh.
    if (const Ref<Sky> sky = std::exchange(_changedSky, nullptr)) {
        Write(sky->Settings(), _ownFog);
    }
}

void VirtualCamLookExtension::OnCreated() {
    _cameraUpdated = World().Get<VirtualCameras>().CameraUpdated.Subscribe([this](CameraRig& rig) {
        // A rig whose state does not list this look leaves it alone, so views that take no part in
        // the blend write nothing.
        for (const auto& [source, weight] : rig.State().blendables) {
            if (source.Get() == this) {
                Apply(weight);
            }
        }
    });
}

void ChangeLightingSettingsVirtualCamExtenstion::Describe(Fields& fields) {
    fields("fromColor", _fromColor);
    fields("toColor", _toColor);
    fields("fogBehaviour", _fogBehaviour);
}

void ChangeLightingSettingsVirtualCamExtenstion::OnCreated() {
    // Without the base call there is no subscription to camera updates, and `Apply` would not run.
    VirtualCamLookExtension::OnCreated();
    _cameraCut = World().Get<VirtualCameras>().CameraCut.Subscribe([&world = World()](CameraRig& rig) {
        // A cut has no blend to fade the fog out, so the scene's own is put back at once, unless
        // the new camera brings fog of its own.
        if (rig.ActiveCamera()->Object().Find<ChangeLightingSettingsVirtualCamExtenstion>() == nullptr) {
            world.Get<SceneLightingManager>().RestoreDefaultSceneLighting();
        }
    });
}

void ChangeLightingSettingsVirtualCamExtenstion::Apply(float weight) {
    // At a weight of 0.05 or less the fog is switched off, though its colour and density are still
    // written. At 0.5 it is on, with a colour halfway between the two.
    constexpr float FaintestFog = 0.05F;
    World().Get<SceneLightingManager>().SetFog(
        {weight > FaintestFog, Lerp(_fromColor, _toColor, weight), _fogBehaviour.Evaluate(weight)});
}

void VirtualCamDirectReferenceEntityGetter::Describe(Fields& fields) {
    fields("target", _target);
}

void VirtualCamReferences::Describe(Fields& fields) {
    fields.Required("containerId", containerId);
    fields("references", references);
}

void VirtualCamSceneReferenceEntityGetter::Describe(Fields& fields) {
    fields.Required("containerId", _containerId);
    fields.Required("referenceId", _referenceId);
}

Light* VirtualCamSceneReferenceEntityGetter::TryGet() {
    // The search is repeated on each call until it succeeds, so a container whose scene loads
    // later is still found.
    if (!_container) {
        TryFindReferences();
    }
    if (!_container || !_container->references.contains(_referenceId)) {
        return nullptr;
    }
    const SceneObject& object = *_container->references.at(_referenceId);
    auto* light = object.Find<Light>();
    // A missing container or id gives null and the caller skips the light, but an object without a
    // light is an error in the scene's data, so the message names both paths and ids.
    if (light == nullptr) {
        throw LumoException(Format("{0}. Id: {1}. ReferenceIs: {2}. Missing component: 'Light' on gameobject: {3}",
                                   _container->Object().Path(), _containerId, _referenceId, object.Path()));
    }
    return light;
}

void VirtualCamSceneReferenceEntityGetter::TryFindReferences() {
    const auto all = World().FindAll<VirtualCamReferences>(Inactive::Include);
    // If two containers share an id, the first one listed is used.
    const auto found = std::ranges::find(all, _containerId, &VirtualCamReferences::containerId);
    _container = found != all.end() ? *found : nullptr;
}

void LightModel::Describe(Fields& fields) {
    fields("color", color);
    fields("useColor", useColor);
    fields("intensity", intensity);
    fields("useIntensity", useIntensity);
    fields("colorTemperature", colorTemperature);
    fields("useTemperature", useTemperature);
}

void ChangeLightSettingsVirtualCamExtenstion::Describe(Fields& fields) {
    fields("lightFrom", _lightFrom);
    fields("lightTo", _lightTo);
    fields.Required("targetLight", _targetLight);
}

// The flags of `_lightFrom` are not read. With `useIntensity` set, intensities 1 and 3 and a
// weight of 0.25 give 1.5; properties without a flag keep what the light has.
void ChangeLightSettingsVirtualCamExtenstion::Apply(float weight) {
    Light* light = _targetLight->TryGet();
    if (light == nullptr) {
        return;
    }
    if (_lightTo.useColor) {
        light->color = Lerp(_lightFrom.color, _lightTo.color, weight);
    }
    if (_lightTo.useIntensity) {
        light->intensity = Lerp(_lightFrom.intensity, _lightTo.intensity, weight);
    }
    if (_lightTo.useTemperature) {
        light->temperature = Lerp(_lightFrom.colorTemperature, _lightTo.colorTemperature, weight);
    }
}

} // namespace Qel::Lumo::Client
