/*
 * Moves the camera by hand or by a virtual camera. Free flight turns keys and mouse movement into
 * motion of the rig's nodes, while the virtual camera behaviours switch on the `CameraRig` of the
 * camera object and let it drive. Each behaviour needs its `Setup` before `Enter`. The dolly
 * variant also advances a position along a track in `Execute`.
 */
#include "client/scene/camera_behaviours.h"

#include "base/fields.h"
#include "base/random.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void FreeCameraBehaviour::Describe(Fields& fields) {
    fields("sensitivity", _sensitivity);
    fields("speed", _speed);
    fields("fastSpeedMode", _fastSpeedMode);
}

void FreeCameraBehaviour::Enter() {
    // The pitch is kept as a signed angle, because `Execute` clamps it to -89 to 89: a raw angle
    // of 350 would jump to 89, where -10 stays as it is.
    _pitch = DeltaAngle(0, _rig->finalCameraRoot->LocalEulerAngles().x);
}

void FreeCameraBehaviour::Execute(float deltaTime) {
    // Short of 90 degrees, which keeps `forward` off the vertical, where its cross product with
    // `Vector3::Up` would have no direction.
    constexpr float MaxPitch = 89;
    const Input& input = World().Get<Input>();
    const auto axis = [&](KeyCode less, KeyCode more) {
        return static_cast<float>(input.IsKeyHeld(more)) - static_cast<float>(input.IsKeyHeld(less));
    };
    const Vector3 forward = _rig->finalCameraRoot->Forward();
    const Vector3 direction = forward * axis(KeyCode::S, KeyCode::W) +
                              Normalized(Cross(Vector3::Up, forward)) * axis(KeyCode::A, KeyCode::D) +
                              Vector3::Up * axis(KeyCode::Q, KeyCode::E);
    const float speed = input.IsKeyHeld(KeyCode::LeftShift) ? _fastSpeedMode : _speed;
    _rig->moveRoot->SetPosition(_rig->moveRoot->Position() + direction * speed * Time().delta);

    const float degreesPerUnit = _sensitivity * deltaTime;
    _pitch = Clamp(_pitch - input.Axis("Mouse Y") * degreesPerUnit, -MaxPitch, MaxPitch);
    _rig->finalCameraRoot->SetLocalEulerAngles({_pitch, 0, 0});
    _rig->horizontal->SetEulerAngles(
        {0, _rig->horizontal->EulerAngles().y + input.Axis("Mouse X") * degreesPerUnit, 0});
}

void VirtualCamVirtualCameraBehaviour::Setup(const CameraEnvironment& environment, VirtualCamera& vCam) {
    _camera = environment.references.camera->Object();
    _virtualCamera = vCam;
}

void VirtualCamVirtualCameraBehaviour::Enter() {
    _camera->Get<CameraRig>().SetEnabled(true);
}

void VirtualCamVirtualCameraBehaviour::Exit() {
    _camera->Get<CameraRig>().SetEnabled(false);
    // Clears the pose that the rig left, so that the camera sits on its parent node again.
    _camera->SetLocalPose({});
}

// Leaves the rig enabled whatever its state was, so call it only while this behaviour is active,
// when a later `Exit` switches the rig off.
void VirtualCamVirtualCameraBehaviour::SyncPositions() {
    auto& driver = _camera->Get<CameraRig>();
    driver.SetEnabled(false);
    _camera->SetPositionAndRotation(_virtualCamera->Object().Position(), _virtualCamera->Object().Rotation());
    driver.SetEnabled(true);
}

void DollyTrackExtensionSettings::Describe(Fields& fields) {
    fields("StartAtRandomPoint", StartAtRandomPoint);
    fields("MinPathPos", MinPathPos);
    fields("MaxPathPos", MaxPathPos);
    fields("InitialPathPos", InitialPathPos);
    fields("OverrideSpeed", OverrideSpeed);
    fields("Speed", Speed);
}

void VirtualCamDollyCameraBehaviour::Describe(Fields& fields) {
    fields("speed", _speed);
}

void VirtualCamDollyCameraBehaviour::Enter() {
    _dolly = _virtualCamera->Object().Get<TrackedDolly>();
    _trackSettings = _dolly->path->Object().Find<DollyTrackExtensionSettings>();
    // Needs both references set above. The dolly and the camera are placed before the base
    // `Enter`, so that the rig starts from their new positions.
    SetupPathFollowing();
    if (_virtualCamera->follow) {
        _camera->SetPosition(_virtualCamera->follow->Position());
    }
    VirtualCamVirtualCameraBehaviour::Enter();
}

void VirtualCamDollyCameraBehaviour::Execute(float deltaTime) {
    // On a track without settings the units are normalized, so the default speed of 0.05 covers
    // the whole of it in 1 / 0.05 = 20 seconds.
    _dolly->position += (_trackSettings && _trackSettings->OverrideSpeed ? _trackSettings->Speed : _speed) * deltaTime;
}

void VirtualCamDollyCameraBehaviour::SetupPathFollowing() {
    if (!_trackSettings) {
        _dolly->units = PathUnits::Normalized;
        _dolly->position = Random::Shared().NextFloat();
    } else if (_trackSettings->StartAtRandomPoint) {
        _dolly->position = Random::Shared().NextFloat(_trackSettings->MinPathPos, _trackSettings->MaxPathPos);
    } else {
        _dolly->position = _trackSettings->InitialPathPos;
    }
}

void MapCameraSettings::Describe(Fields& fields) {
    fields.Required("dollyCamera", dollyCamera);
}

} // namespace Qel::Lumo::Client
