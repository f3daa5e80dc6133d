#pragma once

#include <map>
#include <string>

#include "platform/graphics/lighting.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/math/curve.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Lets views change the fog, and gives the scene its own back. A service of the world.
class SceneLightingManager {
public:
    struct Fog {
        bool enabled = false;
        Color color;
        float density = 0;
    };

    explicit SceneLightingManager(SceneWorld& world) : _world(world) {}

    void SetFog(const Fog& fog);
    void RestoreDefaultSceneLighting();

private:
    SceneWorld& _world;
    Ref<Sky> _changedSky;
    Fog _ownFog;
};

/// A look that belongs to the virtual camera beside it, and fades in and out with the blends to and from that view.
class VirtualCamLookExtension : public SceneComponent, public ICameraExtension {
public:
    void Amend(CameraState& state) override { state.blendables.push_back({*this, 1}); }

protected:
    void OnCreated() override;
    virtual void Apply(float weight) = 0;

private:
    Subscription _cameraUpdated;
};

/// The fog of one view.
class ChangeLightingSettingsVirtualCamExtenstion final : public VirtualCamLookExtension {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreated() override;
    void Apply(float weight) override;

    Color _fromColor;
    Color _toColor;
    Curve _fogBehaviour; ///< The density, by the weight.
    Subscription _cameraCut;
};

/// Finds the light that a view changes.
class VirtualCamEntityGetter : public SceneComponent {
public:
    virtual Light* TryGet() = 0;
};

class VirtualCamDirectReferenceEntityGetter final : public VirtualCamEntityGetter {
public:
    void Describe(Fields& fields) override;
    Light* TryGet() override { return _target.Get(); }

private:
    Ref<Light> _target;
};

/// Objects that views of other scenes know by name.
struct VirtualCamReferences final : SceneComponent {
    std::string containerId;
    std::map<std::string, Ref<SceneObject>> references;

    void Describe(Fields& fields) override;
};

/// Finds the light in a `VirtualCamReferences` of any loaded scene.
class VirtualCamSceneReferenceEntityGetter final : public VirtualCamEntityGetter {
public:
    void Describe(Fields& fields) override;
    /// Throws if the object is there but is no light.
    Light* TryGet() override;

private:
    void TryFindReferences();

    std::string _containerId;
    std::string _referenceId;
    Ref<VirtualCamReferences> _container;
};

struct LightModel {
    Color color;
    bool useColor = false;
    float intensity = 0;
    bool useIntensity = false;
    float colorTemperature = Light::NeutralTemperature;
    bool useTemperature = false;

    void Describe(Fields& fields);
};

/// The state of a light in one view. The flags of `lightTo` say what changes.
class ChangeLightSettingsVirtualCamExtenstion final : public VirtualCamLookExtension {
public:
    void Describe(Fields& fields) override;

private:
    void Apply(float weight) override;

    LightModel _lightFrom;
    LightModel _lightTo;
    Ref<VirtualCamEntityGetter> _targetLight;
};

} // namespace Qel::Lumo::Client
