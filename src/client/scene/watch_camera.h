#pragma once

#include "client/scene/camera_environment.h"
#include "platform/math/curve.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

class AttributeContainer;
struct WatchCharacterCameraSettings;

/// Keeps the camera on the robot's side of every wall.
class ObstacleAvoidanceCameraBehaviour final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    /// Moves the rig's final root as near to its free place as the walls allow.
    void Execute(const CameraReferences& rig, Vector3 pivot, Vector3 lookAtPoint, float cameraDistance,
                 float deltaTime);

private:
    bool CameraInsideCollider(const CameraReferences& rig, Vector3 lookAtPoint, float cameraDistance) const;
    /// Sweeps back along the line of sight from where it passes the robot. None if there is no room even there.
    std::optional<Vector3> SphereCastObstaclesLogic(Vector3 pivot, Vector3 lookAtPoint) const;
    Vector3 LineCastLogic(Vector3 pivot) const;
    bool Touches(Vector3 center, float radius) const;
    /// Whether the middle of the watched robot is in the picture from `eye`, which looks as the rig does.
    bool ShowsTheRobot(const CameraReferences& rig, Vector3 eye, Vector3 pivot) const;

    LayerMask _layerMask;
    Ref<SceneObject> _obstacleAvoidanceRoot; ///< Where the camera stands with nothing in the way.
    float _sphereRadius = 0.5F;
    float _sphereOverlapCheckerMultiplayer = 1.1F;
    float _thresholdHitDistance = 1; ///< How far short of a ray's hit the camera stops.
    Curve _speedBehaviour;           ///< The share of the way to go that is covered in a second, by its length.
    float _checkCameraInsideColliderSphereRadius = 0.1F;
};

/// The view from behind a robot. Looking sideways turns the rig round it. Looking up or down does not pitch the camera
/// but lowers or raises it, while the point that it looks at, ahead of the robot, moves the other way.
class WatchCharacterCameraBehaviour final : public SceneComponent, public ICameraBehaviour {
public:
    void Describe(Fields& fields) override;

    void Setup(CameraEnvironment& environment, const WatchCharacterCameraSettings& settings,
               const AttributeContainer& attributes);
    void Enter() override;
    void Execute(float deltaTime) override;
    void Exit() override;

private:
    /// Degrees to turn and metres to sink in this frame.
    Vector2 LookStep() const;
    void UpdateCameraDistance();
    Vector3 LookAtPoint(Vector3 pivot, Vector3 ahead) const;
    /// Where the rig gets to in this frame, on its way to the pivot.
    Vector3 GetMovePoint(Vector3 root, Vector3 pivot, Vector3 ahead, float deltaTime) const;

    // The share of an offset that is made up in a second, by its length.
    Curve _dependenceBackSpeedOnDistance;
    Curve _dependenceForwardSpeedOnDistance;
    Curve _dependenceLeftAndRightSpeedOnDistance;
    Curve _dependenceVerticalSpeedOnDistance;
    bool _invertXInput = true;
    bool _invertYInput = true;
    Ref<ObstacleAvoidanceCameraBehaviour> _obstacleAvoidanceBehaviour;
    float _verticalLerpSpeed = 14;

    CameraEnvironment* _environment = nullptr;
    const AttributeContainer* _attributes = nullptr;
    float _defaultVerticalPosition = 0;
    float _verticalPosition = 0; ///< Metres above the middle of the height range.
};

} // namespace Qel::Lumo::Client
