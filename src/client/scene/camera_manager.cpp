/*
 * Joins the cameras of the battle and the lobby to the scene. In battle, `CameraManager` hands its
 * input service to the controller once, then each `Execute` refreshes the input before it steps
 * the controller and the optional sound listener. The look comes from the input event or, for a
 * spectator, from the pointer state that the service keeps between frames. In the lobby,
 * `MetaCamera` steps its own controller and switches between virtual cameras.
 */
#include "client/scene/camera_manager.h"

#include "base/fields.h"
#include "client/scene/camera_behaviours.h"
#include "client/scene/camera_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "platform/assets/assets.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/scenario_components.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_components.h"

namespace Qel::Lumo::Client {
namespace {

// A camera already placed in the scene wins, so a map can bring its own; the template is
// instantiated only when the search finds none.
CameraController& FindOrCreateCamera(SceneWorld& world) {
    auto* placed = world.FindFirst<CameraController>();
    return placed != nullptr ? *placed : world.Get<Assets>().Instantiate("Camera/GameCamera").Get<CameraController>();
}

} // namespace

CameraInputService::CameraInputService(SceneWorld& world, Contexts& contexts, InputType inputType)
    : _input(world.Get<Input>()), _screen(world.Get<Screen>()), _client(contexts.client()),
      _inputEvents(contexts.input().GetGroup(InputMatcher::UpdatePlayerInputEvent)), _inputType(inputType) {}

void CameraInputService::Execute() {
    const Vector2 pointer = _input.MousePosition();
    const bool dragBegins = _input.WasButtonPressed(MouseButton::Left) || _input.WasButtonPressed(MouseButton::Right);
    // On the frame of a press the pointer may have jumped since the last drag. Measured from (100,
    // 100) to a new press at (900, 500), the view would swing by 800 pixels, so the delta starts
    // at zero.
    _pointerDelta = dragBegins ? Vector2::Zero : pointer - _previousPointer;
    _previousPointer = pointer;
}

Vector2 CameraInputService::Look() const {
    if (const ClientEntity* player = _client.localPlayerEntity(); player != nullptr && player->isSpectatorState()) {
        return SpectatorLook();
    }
    const InputEntity* event = _inputEvents.GetSingleEntity();
    return event != nullptr ? event->updatePlayerInputEvent().Look : Vector2::Zero;
}

Vector2 CameraInputService::SpectatorLook() const {
    if (_inputType == InputType::Computer) {
        return {_input.Axis("Mouse X"), _input.Axis("Mouse Y")};
    }
    if (!_input.IsButtonHeld(MouseButton::Left) && !_input.IsButtonHeld(MouseButton::Right)) {
        return Vector2::Zero;
    }
    // Dividing by the screen's size makes the drag independent of resolution: 192 pixels on a
    // screen 1920 wide give 0.1.
    return {_pointerDelta.x / _screen.Size().x, _pointerDelta.y / _screen.Size().y};
}

// The scenario is looked up by the robot's owner, not by the robot; without one, or once it is
// finished, the robot counts as unscripted.
bool CameraInputService::IsScripted(const ClientEntity& robot) const {
    const ClientEntity* scenario = _client.GetEntityWithScenario(robot.ownerId().Value);
    return scenario != nullptr && !scenario->scenario().isFinished;
}

// The controller receives a reference to `_inputService`, and `_soundController` is found on the
// controller's object, so the order in which the header declares these members matters.
CameraManager::CameraManager(SceneWorld& world, Contexts& contexts, InputConfig inputConfig)
    : _client(contexts.client()), _inputService(world, contexts, inputConfig.InputType),
      _controller(FindOrCreateCamera(world)), _soundController(_controller->Object().Find<ISoundCameraController>()) {
    _controller->Init(_inputService, world.FindFirst<MapCameraSettings>());
    _client.SetCamera({_controller.Get()});
    if (_soundController) {
        _soundController->Init(contexts);
    }
}

CameraManager::~CameraManager() {
    if (_controller) {
        _controller->Dispose();
    }
    if (_client.hasCamera()) {
        _client.RemoveCamera();
    }
}

ICamera& CameraManager::Camera() const {
    return *_controller;
}

void CameraManager::Execute(float deltaTime) {
    // Must run first, so that a `Look` asked for by the controller sees this frame's drag.
    _inputService.Execute();
    _controller->Execute(deltaTime);
    if (_soundController) {
        _soundController->Execute(deltaTime);
    }
}

void MetaCamera::Describe(Fields& fields) {
    fields.Required("cameraController", _cameraController);
}

Platform::Camera& MetaCamera::Camera() const {
    return _cameraController->Camera();
}

void MetaCamera::ActivateVirtualCamCamera(VirtualCamera& vCam, bool immediatelySyncPosition) {
    // The old camera goes off before the new one comes on, so activating the one already shown
    // leaves it active.
    if (_shown) {
        _shown->Object().SetActive(false);
    }
    _shown = vCam;
    vCam.Object().SetActive(true);
    _cameraController->ToVirtualCameraState(vCam, immediatelySyncPosition);
}

void MetaCamera::OnUpdate() {
    _cameraController->Execute(Time().delta);
}

MetaCameraManager::MetaCameraManager(SceneWorld& world)
    : _camera(world.Get<Assets>().Instantiate("Camera/MetaCamera").Get<MetaCamera>()) {}

MetaCameraManager::~MetaCameraManager() {
    if (_camera) {
        _camera->Object().Destroy();
    }
}

} // namespace Qel::Lumo::Client
