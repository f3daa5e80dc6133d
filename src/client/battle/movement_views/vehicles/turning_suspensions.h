#pragma once

#include "client/battle/movement_views/vehicles/wheels.h"

namespace Qel::Lumo::Client {

/// Turns a part on its hinge to face along the way that it travels, like the fork of a steered wheel.
class HorizontalRotationSuspension final : public BaseCorrector, public Odometer {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 15; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    Ref<SceneObject> _body;          ///< What turns; the corrector's own object, unless given.
    Ref<SceneObject> _positionCheck; ///< The point whose travel is followed; `body`, unless given.
    /// Gives the rest heading and the up axis. Without it, the part's own z axis is what faces along the way.
    Ref<SceneObject> _root;
    Vector3 _upDirection = Vector3::Up;
    float _angleOffset = 0;
    float _rotateSpeed = 90;
    float _rotateAcceleration = 30;
    bool _isBack = false; ///< The part faces the vehicle's rear.

    Ref<HingeLimit> _hinge;
    Ref<IForwardMoveState> _forwardMoveState;
    Quaternion _restRotation;
    float _speed = 0;
};

/// Tilts a part to the line through the two highest contacts that are found under its `targets`.
class ContactLineSuspension : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 15; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

protected:
    virtual Vector3 ProbeAxis() const = 0;
    /// The part's local rotation for a line between two contacts, which may run either way.
    virtual Quaternion TiltFor(Vector3 line) const = 0;

    Ref<SceneObject> _body; ///< What tilts; the corrector's own object, unless given.
    Vector3 _axis;
    Ref<SceneObject> _vehicle;

private:
    float _rotationSpeed = 45;
    std::vector<Ref<SceneObject>> _targets;
    float _groundCheckDistance = 4;
    Quaternion _initRotation;
    Ref<HingeLimit> _hinge;
};

/// An axle that rolls about the vehicle's forward axis, within its hinge limit.
class RollVehicleSuspension final : public ContactLineSuspension {
    Vector3 ProbeAxis() const override { return Vector3::Up; }
    Quaternion TiltFor(Vector3 line) const override;
};

/// A bogie that rocks about the vehicle's right axis.
class RollVehicleSuspensionV2 final : public ContactLineSuspension {
public:
    void Describe(Fields& fields) override;

private:
    Vector3 ProbeAxis() const override;
    Quaternion TiltFor(Vector3 line) const override;

    float _maxRotationAngle = 20;
    Vector3 _offsetAngle;
};

} // namespace Qel::Lumo::Client
