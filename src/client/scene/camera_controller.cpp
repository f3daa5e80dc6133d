/*
 * Switches the camera between its behaviours and feeds them shared state. Each switch fills in the
 * target's `Setup` and then goes through `ActivateBehaviour`, which exits the old behaviour before
 * it enters the new one. Influences live in `_attributes`, apart from the behaviours, so they
 * carry on across a switch and even while none is running.
 */
#include "client/scene/camera_controller.h"

#include "base/fields.h"
#include "client/scene/camera_behaviours.h"
#include "client/scene/camera_influences.h"
#include "client/scene/watch_camera.h"
#include "ecs_world/client_entity.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void CameraController::Describe(Fields& fields) {
    fields.Required("cameraEnvironment", _environment);
    fields("dollyCameraBehaviourBehaviour", _dolly);
    fields("watchCharacterBehaviour", _watch);
    fields("freeCameraBehaviourBehaviour", _free);
    fields("virtualCameraBehaviourBehaviour", _virtualCamera);
}

void CameraController::Init(const ICameraInputService& inputService, MapCameraSettings* mapCameraSettings) {
    // Only the address is kept, so the service must outlive its use by the camera.
    _environment.model.Input = &inputService;
    _mapCameraSettings = mapCameraSettings;
    ActivateDolly();
}

void CameraController::Execute(float deltaTime) {
    // Influences go first, so that the behaviour can work with this frame's values.
    _attributes.Execute(deltaTime);
    if (_behaviour != nullptr) {
        _behaviour->Execute(deltaTime);
    }
}

void CameraController::Dispose() {
    // `Exit` still uses scene objects, so it has to run before they are destroyed.
    StopCurrentBehaviour();
    Object().Destroy();
}

void CameraController::ToWatchTargetState(SceneObject& movePivot, ClientEntity* entity,
                                          const WatchCharacterCameraSettings& settings) {

    for (const auto& [name, value] : settings.Attributes()) {
        // A live value under an influence is left alone, or the camera would jump. A base value
        // that nobody claims is still replaced: with `cameraDistance` claimed at 5 and a new
        // `baseCameraDistance` of 10, the live value stays 5 and heads for 10 once the influence
        // is removed.
        if (_attributes.IsClaimed(name) && _attributes.HasAttribute(name)) {
            continue;
        }
        _attributes.SetAttributeValue(name, value);
        // The lens holds the live field of view, and the stored attribute is the base to which
        // `FovCameraInfluence` returns.
        if (name == CameraConstants::Attributes::Fov) {
            Camera().lens.fieldOfView = value;
        }
    }
    _environment.model.WatchEntity = entity;
    _environment.model.MovePivot = movePivot;
    _watch->Setup(_environment, settings, _attributes);
    ActivateBehaviour(*_watch);
}

void CameraController::ToFreeCameraState() {
    _free->Setup(_environment);
    ActivateBehaviour(*_free);
}

void CameraController::ToVirtualCameraState(VirtualCamera& vCam, bool immediatelySyncPosition) {
    _virtualCamera->Setup(_environment, vCam);
    // When already active, only the target changes. Activating again would run `Exit`, which
    // switches the rig off and resets the camera's pose.
    if (_behaviour != _virtualCamera.Get()) {
        ActivateBehaviour(*_virtualCamera);
    }
    if (immediatelySyncPosition) {
        _virtualCamera->SyncPositions();
    }
}

void CameraController::ActivateDolly() {
    // A repeated call lets the flight go on instead of starting it at a new point.
    if (_mapCameraSettings && _behaviour != _dolly.Get()) {
        _dolly->Setup(_environment, *_mapCameraSettings->dollyCamera);
        ActivateBehaviour(*_dolly);
    }
}

void CameraController::StopCurrentBehaviour() {
    if (ICameraBehaviour* behaviour = std::exchange(_behaviour, nullptr)) {
        behaviour->Exit();
    }
}

int CameraController::AddInfluence(const ICameraInfluenceDescription& description) {
    return _attributes.AddInfluence(description.CreateInfluence(nullptr));
}

int CameraController::AddInfluence(const ICameraInfluenceDescription& description, const InfluenceParams& data) {
    return _attributes.AddInfluence(description.CreateInfluence(&data));
}

void CameraController::SetSensitivity(float horizontal, float vertical) {
    _environment.model.SensitivityHorizontal = horizontal;
    _environment.model.SensitivityVertical = vertical;
}

void CameraController::ActivateBehaviour(ICameraBehaviour& behaviour) {
    // The old behaviour must exit first: two of them share one `CameraRig`, and a late `Exit`
    // would switch off what the new `Enter` has just enabled.
    StopCurrentBehaviour();
    _behaviour = &behaviour;
    behaviour.Enter();
}

} // namespace Qel::Lumo::Client
