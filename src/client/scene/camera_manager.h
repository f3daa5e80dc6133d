#pragma once

// The scene that the hangar and the battle both show: the camera rig, outlines, weapon mounts and the processes of
// views.

#include "client/scene/camera_environment.h"
#include "platform/scene/scene_component.h"
#include "shared/input/input_events.h"

namespace Qel::Platform {
class Input;
class Screen;
class VirtualCamera;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {
class ICamera;
}

namespace Qel::Lumo::Client {

class CameraController;

/// The look of the frame's input event or, while the player only watches, that of the mouse or a drag.
class CameraInputService final : public ICameraInputService {
public:
    CameraInputService(SceneWorld& world, Contexts& contexts, InputType inputType);

    void Execute();
    Vector2 Look() const override;
    bool IsScripted(const ClientEntity& robot) const override;

private:
    Vector2 SpectatorLook() const;

    const Input& _input;
    const Screen& _screen;
    ClientContext& _client;
    Group<InputEntity>& _inputEvents;
    InputType _inputType;
    Vector2 _previousPointer;
    Vector2 _pointerDelta;
};

/// A listener for sound that a camera template may carry on its root.
class ISoundCameraController {
public:
    virtual ~ISoundCameraController() = default;

    virtual void Init(Contexts& contexts) = 0;
    virtual void Execute(float deltaTime) = 0;
};

/// Owns the camera of one battle, and lends it to the client's context. Make it once the map is loaded.
class CameraManager {
public:
    CameraManager(SceneWorld& world, Contexts& contexts, InputConfig inputConfig);
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    ICamera& Camera() const;
    void Execute(float deltaTime);

private:
    ClientContext& _client;
    CameraInputService _inputService;
    Ref<CameraController> _controller;
    Ref<ISoundCameraController> _soundController;
};

/// The lobby's camera, which shows one authored virtual camera at a time.
class MetaCamera final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    Platform::Camera& Camera() const;
    /// Blends over from the one shown before, or cuts.
    void ActivateVirtualCamCamera(VirtualCamera& vCam, bool immediatelySyncPosition);

private:
    void OnUpdate() override;

    Ref<CameraController> _cameraController;
    Ref<VirtualCamera> _shown;
};

/// The lobby's camera, for the lobby's states.
class IMetaCameraManager {
public:
    virtual ~IMetaCameraManager() = default;
    virtual MetaCamera& Camera() const = 0;
};

/// Owns the lobby's camera.
class MetaCameraManager final : public IMetaCameraManager {
public:
    explicit MetaCameraManager(SceneWorld& world);
    ~MetaCameraManager() override;
    MetaCameraManager(const MetaCameraManager&) = delete;
    MetaCameraManager& operator=(const MetaCameraManager&) = delete;

    MetaCamera& Camera() const override { return *_camera; }

private:
    Ref<MetaCamera> _camera;
};

} // namespace Qel::Lumo::Client
