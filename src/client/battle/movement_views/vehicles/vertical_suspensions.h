#pragma once

#include "client/battle/movement_views/vehicles/wheels.h"

namespace Qel::Lumo::Client {

/// Keeps a wheel on the ground, and lets it drop where there is none. Its speed starts from rest at every change
/// between rising and sinking.
class VerticalSuspension : public BaseCorrector, public IOnGroundSimpleData {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 10; }
    bool OnGround() const override { return _onGround; }

protected:
    /// A speed, and the acceleration towards it: of degrees for an arm, of metres for a strut.
    struct Rate {
        float speed = 0;
        float acceleration = 0;
    };

    VerticalSuspension(Rate up, Rate down) : _up(up), _down(down) {}

    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    /// Schedules a probe along the line through `middle`. The first of a frame that hits gives the ground.
    void ScheduleProbe(Vector3 middle, Vector3 up);
    /// The ground that the probes found, now or in the two frames before.
    Maybe<Vector3> CollectGround();
    /// How far to move in this frame.
    float Step(bool down, float deltaTime);

    Ref<SceneObject> _body; ///< What moves; the corrector's own object, unless given.
    Ref<SceneObject> _root; ///< Gives the up axis; `body`, unless given.
    float _groundCheckDistance = 1;
    Rate _up;
    Rate _down;
    Vector3 _groundPoint;
    float _speed = 0;
    bool _onGround = false;

private:
    HitScansService* _hitScansService = nullptr;
    std::vector<HitScanHandle> _probes;
    int _groundFoundFrameCount = 0;
    bool _lastDownDirection = false;
};

/// An arm that swings about its hinge until the wheel at its end, `target`, stands on the ground.
class SuspensionArm : public VerticalSuspension, public CarriedPart {
public:
    SuspensionArm() : VerticalSuspension({90, 180}, {45, 180}) {}

    void Describe(Fields& fields) override;
    void Init(Contexts* contexts, HitScansService* hitScansService) override;

protected:
    Vector3 RestPosition() const;
    /// `restRotation` is the arm's rotation when seen along the line from its pivot to the wheel.
    void FollowGround(Vector3 normal, Quaternion restRotation, float deltaTime);
    void Drop(float degrees);

    Ref<SceneObject> _target;
    float _wheelRadius = 0;

private:
    void OnCarried(Vector3 shift) override { _groundPoint += shift; }

    Vector3 _offsetAngle;
    Ref<HingeLimit> _hinge; ///< Its axis is the one about which the arm drops.
    Vector3 _targetOffset;
};

/// An arm whose probes run in its controller's batch.
class VerticalRotationSuspension final : public SuspensionArm {
public:
    void Describe(Fields& fields) override;
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;
    void CustomBeforeUpdate(float deltaTime) override;

private:
    Quaternion _diffRotation;
};

/// An arm that points along its own z axis and probes at once, with no memory of the ground.
class VerticalVehicleSuspension final : public SuspensionArm {
public:
    VerticalVehicleSuspension() { _wheelRadius = 1; }

    void Describe(Fields& fields) override;
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    /// Sets the ground point, and returns the direction in which the wheel stands on it.
    Maybe<Vector3> FindGround();
};

/// A strut that slides between two stops.
class VerticalLinearSuspension final : public VerticalSuspension {
public:
    VerticalLinearSuspension() : VerticalSuspension({10, 10}, {10, 10}) {}

    void Describe(Fields& fields) override;
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;
    void CustomBeforeUpdate(float deltaTime) override;

private:
    static constexpr int MaxLodLevel = 2;

    Vector3 RestPosition() const;

    float _groundOffset = 0; ///< The wheel's radius.
    float _topOffset = 0;
    float _bottomOffset = 0;
    Vector3 _axis = Vector3::Up;
    Vector3 _center;
};

} // namespace Qel::Lumo::Client
