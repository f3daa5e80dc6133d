#pragma once

#include "client/scene/camera_environment.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {
class TrackedDolly;
class VirtualCamera;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// A developer's flight: W, A, S, D, Q and E move, Shift hurries, the mouse turns.
class FreeCameraBehaviour final : public SceneComponent, public ICameraBehaviour {
public:
    void Describe(Fields& fields) override;

    void Setup(const CameraEnvironment& environment) { _rig = &environment.references; }
    void Enter() override;
    void Execute(float deltaTime) override;

private:
    float _sensitivity = 0;
    float _speed = 10;
    float _fastSpeedMode = 50;

    const CameraReferences* _rig = nullptr;
    float _pitch = 0;
};

/// Hands the camera to the leading virtual camera, with the blends of its `CameraRig`.
class VirtualCamVirtualCameraBehaviour : public SceneComponent, public ICameraBehaviour {
public:
    void Setup(const CameraEnvironment& environment, VirtualCamera& vCam);
    void Enter() override;
    void Exit() override;
    /// Cuts to the virtual camera.
    void SyncPositions();

protected:
    Ref<SceneObject> _camera;
    Ref<VirtualCamera> _virtualCamera;
};

/// How the camera flies along the track beside it. Positions and speed are in the dolly's own units.
struct DollyTrackExtensionSettings final : SceneComponent {
    bool StartAtRandomPoint = false;
    float MinPathPos = 0;
    float MaxPathPos = 0;
    float InitialPathPos = 0;
    bool OverrideSpeed = false;
    float Speed = 0;

    void Describe(Fields& fields) override;
};

/// Flies a virtual camera along its track.
class VirtualCamDollyCameraBehaviour final : public VirtualCamVirtualCameraBehaviour {
public:
    void Describe(Fields& fields) override;

    void Enter() override;
    void Execute(float deltaTime) override;

private:
    void SetupPathFollowing();

    float _speed = 0.05F;

    Ref<TrackedDolly> _dolly;
    Ref<DollyTrackExtensionSettings> _trackSettings;
};

/// A map's flight, shown while the player has no robot.
struct MapCameraSettings final : SceneComponent {
    Ref<VirtualCamera> dollyCamera;

    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Client
