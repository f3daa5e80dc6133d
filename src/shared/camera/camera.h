#pragma once

// The camera of a battle: its records and how the game points it.

#include "ecs_world/fwd.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
class SceneObject;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {
class ICameraInfluenceDescription;
struct InfluenceParams;
struct WatchCharacterCameraSettings;
} // namespace Qel::Lumo::Client

namespace Qel::Lumo::Shared {

/// The battle camera.
class ICamera {
public:
    virtual ~ICamera() = default;

    /// What the battle is seen through.
    virtual Platform::Camera& Camera() const = 0;

    /// Snaps behind the pivot and follows it. `entity` is the robot that it belongs to, or null.
    virtual void ToWatchTargetState(SceneObject& movePivot, ClientEntity* entity,
                                    const Client::WatchCharacterCameraSettings& settings) = 0;
    /// Lets go of the robot: the player flies the camera.
    virtual void ToFreeCameraState() = 0;
    /// Flies along the map's track, if it has one.
    virtual void ActivateDolly() = 0;
    /// Leaves the camera where it is.
    virtual void StopCurrentBehaviour() = 0;

    /// Returns the id by which the influence can be asked to wind down.
    virtual int AddInfluence(const Client::ICameraInfluenceDescription& description) = 0;
    virtual int AddInfluence(const Client::ICameraInfluenceDescription& description,
                             const Client::InfluenceParams& data) = 0;
    virtual void RemoveInfluence(int id) = 0;

    virtual void SetSensitivity(float horizontal, float vertical) = 0;
};

namespace CameraComponentHelper {

/// Null until the battle has its camera.
Platform::Camera* GetCamera(ClientContext& client);

} // namespace CameraComponentHelper

} // namespace Qel::Lumo::Shared
