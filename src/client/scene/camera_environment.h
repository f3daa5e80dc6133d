#pragma once

#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
class SceneObject;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

class HierarchyController;

/// The nodes of the camera's rig, from the outermost in.
struct CameraReferences {
    Ref<SceneObject> moveRoot;           ///< Follows the watched pivot, with a lag.
    Ref<SceneObject> horizontal;         ///< Carries the yaw.
    Ref<SceneObject> vertical;           ///< Its local y is the height,
    Ref<SceneObject> horizontalDistance; ///< and this one's local z the distance.
    Ref<SceneObject> finalCameraRoot;    ///< Looks at `calculatedLookAtPivot`, and gives way to walls.
    Ref<SceneObject> calculatedLookAtPivot;
    Ref<Camera> camera;
    Ref<HierarchyController> hierarchyController;
    Ref<ClientEntity> watchEntity; ///< While the camera follows a robot.

    void Describe(Fields& fields);
};

class ICameraInputService {
public:
    virtual ~ICameraInputService() = default;

    /// How far the player looks round in this frame: an amount, not a rate.
    virtual Vector2 Look() const = 0;
    /// Whether a scenario drives the robot, so that the camera follows its sight and not the player.
    virtual bool IsScripted(const ClientEntity& robot) const = 0;
};

/// What the camera is told to do.
struct CameraModel {
    const ICameraInputService* Input = nullptr;
    Ref<ClientEntity> WatchEntity;
    Ref<SceneObject> MovePivot;
    float SensitivityHorizontal = 0;
    float SensitivityVertical = 0;
};

struct CameraEnvironment {
    CameraModel model;
    CameraReferences references;

    void Describe(Fields& fields);
};

/// One way of moving the camera. The controller runs one at a time.
class ICameraBehaviour {
public:
    virtual ~ICameraBehaviour() = default;

    virtual void Enter() = 0;
    virtual void Execute(float /*deltaTime*/) {}
    virtual void Exit() {}
};

} // namespace Qel::Lumo::Client
