#pragma once

#include "client/scene/view_process.h"
#include "platform/math/quaternion.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// Tilts a vehicle that this client drives to the ground under its corners, and noses it down in the air.
class VehicleGroundOrientationControllerPart final : public SceneComponent,
                                                     public IViewControllerPart,
                                                     public IProcessAfterHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState AfterHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    /// Whether it has moved, turned, landed or taken off since the ground was last probed.
    bool HasChanged() const;
    void UpdateTargetRotation();
    Maybe<Vector3> FindGroundUnder(const SceneObject& corner) const;
    void UpdateOrientation(float deltaTime);
    void UpdateFreeFall(float deltaTime);
    Quaternion StandingOn(Vector3 normal) const;

    Ref<SceneObject> _frontLeftPoint;
    Ref<SceneObject> _frontRightPoint;
    Ref<SceneObject> _rearLeftPoint;
    Ref<SceneObject> _rearRightPoint;
    float _raycastDist = 5; ///< Half of it lies above the vehicle's origin.
    float _rotationSpeed = 5;
    bool _useClampRotation = false;
    float _clampAngleX = 35;
    float _clampAngleZ = 35;
    bool _useFreeFall = true;
    float _freeFallAngle = 25;
    float _freeFallAngleSpeed = 45;
    float _freeFallAngleDelay = 0.1F;

    Ref<ClientEntity> _entity;
    ViewProcess _process;
    Quaternion _targetRotation;
    float _groundOrientationTime = 0; ///< Seconds for which it goes on settling.
    float _timeInAir = 0;
    Vector3 _lastBodyPosition;
    float _lastBodyRotation = 0;
    bool _lastGrounded = false;
};

} // namespace Qel::Lumo::Client
