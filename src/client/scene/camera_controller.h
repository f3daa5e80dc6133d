#pragma once

#include <optional>

#include "client/scene/camera_attributes.h"
#include "client/scene/camera_environment.h"
#include "platform/scene/scene_component.h"
#include "shared/camera/camera.h"

namespace Qel::Platform {
class VirtualCamera;
}

namespace Qel::Lumo::Client {

class FreeCameraBehaviour;
class VirtualCamDollyCameraBehaviour;
class VirtualCamVirtualCameraBehaviour;
class WatchCharacterCameraBehaviour;
struct MapCameraSettings;

/// The root of a camera template: it steps the influences, takes the look input, and runs one behaviour.
class CameraController final : public SceneComponent, public ICamera {
public:
    void Describe(Fields& fields) override;

    /// For a battle, which starts on the map's flight if there is one. In the lobby the camera only shows virtual
    /// cameras, and needs no `Init`.
    void Init(const ICameraInputService& inputService, MapCameraSettings* mapCameraSettings);
    void Execute(float deltaTime);
    /// Destroys the whole camera.
    void Dispose();

    Platform::Camera& Camera() const override { return *_environment.references.camera; }
    void ToWatchTargetState(SceneObject& movePivot, ClientEntity* entity,
                            const WatchCharacterCameraSettings& settings) override;
    void ToFreeCameraState() override;
    void ToVirtualCameraState(VirtualCamera& vCam, bool immediatelySyncPosition);
    void ActivateDolly() override;
    void StopCurrentBehaviour() override;
    int AddInfluence(const ICameraInfluenceDescription& description) override;
    int AddInfluence(const ICameraInfluenceDescription& description, const InfluenceParams& data) override;
    void RemoveInfluence(int id) override { _attributes.RequestRemoveInfluence(id); }
    void SetSensitivity(float horizontal, float vertical) override;

private:
    void ActivateBehaviour(ICameraBehaviour& behaviour);

    CameraEnvironment _environment;
    Ref<VirtualCamDollyCameraBehaviour> _dolly;
    Ref<WatchCharacterCameraBehaviour> _watch;
    Ref<FreeCameraBehaviour> _free;
    Ref<VirtualCamVirtualCameraBehaviour> _virtualCamera;

    AttributeContainer _attributes{_environment.references};
    Ref<MapCameraSettings> _mapCameraSettings;
    ICameraBehaviour* _behaviour = nullptr;
};

} // namespace Qel::Lumo::Client
