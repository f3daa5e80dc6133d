/*
 * Swings vehicle parts toward a wanted rotation, taken either from the way a point travels or from
 * the slope between ground contacts. Init resolves the references and records the pose at rest, so
 * it has to run before CustomUpdate, which reads both. An update then turns the body by a limited
 * number of degrees and lets the hinge limit have the last word. For the contact-line parts, the
 * base class finds the contacts and does the turning, while subclasses choose the tilt and the
 * probe direction.
 */
#include "client/battle/movement_views/vehicles/turning_suspensions.h"

#include "base/fields.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Client {
namespace {

/// The angle from a line, whichever way it runs, to a direction: within 90 degrees of zero.
float AngleOfLine(Vector3 line, Vector3 direction, Vector3 axis) {
    // A line at 170 degrees to the direction has a negative dot product, so it is reversed first
    // and measures 10 degrees.
    return SignedAngle(line * Sign(Dot(line, direction)), direction, axis);
}

} // namespace

void HorizontalRotationSuspension::Describe(Fields& fields) {
    fields("body", _body);
    fields("positionCheck", _positionCheck);
    fields("root", _root);
    fields("upDirection", _upDirection);
    fields("angleOffset", _angleOffset);
    fields("rotateSpeed", _rotateSpeed);
    fields("rotateAcceleration", _rotateAcceleration);
    fields("isBack", _isBack);
}

void HorizontalRotationSuspension::Init(Contexts*, HitScansService*) {
    _body = _body ? *_body : Object();
    _positionCheck = _positionCheck ? _positionCheck : _body;
    _upDirection = _upDirection == Vector3::Zero ? Vector3::Up : Normalized(_upDirection);
    _hinge = _body->Get<HingeLimit>();
    _forwardMoveState = Ensure::NotNull(Object().FindInParents<IForwardMoveState>(), "IForwardMoveState");
    _restRotation = Quaternion::Euler(_upDirection * _angleOffset);
    if (_root) {
        // Keeps the body's pose relative to the root's heading, so that travelling along that
        // heading gives back the pose held at Init, plus the angle offset.
        _restRotation = Inverse(Quaternion::LookRotation(_isBack ? -_root->Forward() : _root->Forward())) *
                        _body->Rotation() * _restRotation;
    }
    TravelTo(_positionCheck->Position());
}

void HorizontalRotationSuspension::CustomUpdate(float deltaTime) {
    constexpr float SqrDeltaBorder = 0.001F;
    constexpr float DeltaAngleBorder = 3;
    const int way = _forwardMoveState->GetState();
    if (way == 0) {
        return;
    }
    // Reversing flips the travel back: with a state of -1, a travel of (0, 0, -0.2) gives the
    // heading (0, 0, 0.2), so the part does not swing round.
    const Vector3 heading = TravelTo(_positionCheck->Position()) * static_cast<float>(_isBack ? -way : way);
    const bool travels = LengthSquared(heading) >= SqrDeltaBorder;
    const Quaternion wanted = Quaternion::LookRotation(heading, _root ? _root->Up() : _upDirection) * _restRotation;
    const bool turns = travels && Angle(_body->Rotation(), wanted) > DeltaAngleBorder;
    // The speed also ramps down at this rate: with the defaults, going from 0 to 90 or back takes
    // 3 seconds.
    _speed = MoveTowards(_speed, turns ? _rotateSpeed : 0, _rotateAcceleration * deltaTime);
    if (travels) {
        _body->SetRotation(RotateTowards(_body->Rotation(), wanted, _speed * deltaTime));
        _hinge->Apply();
    }
}

void ContactLineSuspension::Describe(Fields& fields) {
    fields.Required("axis", _axis);
    fields.Required("targets", _targets);
    fields("body", _body);
    fields("rotationSpeed", _rotationSpeed);
    fields("groundCheckDistance", _groundCheckDistance);
}

void ContactLineSuspension::Init(Contexts*, HitScansService*) {
    _body = _body ? *_body : Object();
    _vehicle = Ensure::NotNull(Object().FindInParents<IViewController>(), "IViewController")->Transform();
    _initRotation = _body->LocalRotation();
    _hinge = _body->Find<HingeLimit>();
}

void ContactLineSuspension::CustomUpdate(float deltaTime) {
    const Vector3 up = ProbeAxis();
    Maybe<Vector3> highest;
    Maybe<Vector3> second;
    for (const Ref<SceneObject>& target : _targets) {
        const Maybe<CastHit> ground =
            ProbeGround(*this, target->Position() + up * _groundCheckDistance / 2, -up, _groundCheckDistance);
        // Contacts at heights 1, 3 and 2 leave 3 as the highest and 2 as the second: the 3 pushes
        // the 1 down, then the 2 replaces it.
        if (ground && (!highest || ground->point.y > highest->y)) {
            second = std::exchange(highest, ground->point);
        } else if (ground && (!second || ground->point.y > second->y)) {
            second = ground->point;
        }
    }
    // A single contact defines no line, so with fewer than two the part eases back to its initial
    // rotation.
    _body->SetLocalRotation(RotateTowards(_body->LocalRotation(), second ? TiltFor(*highest - *second) : _initRotation,
                                          _rotationSpeed * deltaTime));
    if (_hinge) {
        _hinge->Apply();
    }
}

Quaternion RollVehicleSuspension::TiltFor(Vector3 line) const {
    return Quaternion::AngleAxis(AngleOfLine(line, _vehicle->Right(), _vehicle->Forward()), _axis);
}

void RollVehicleSuspensionV2::Describe(Fields& fields) {
    ContactLineSuspension::Describe(fields);
    fields("maxRotationAngle", _maxRotationAngle);
    fields("offsetAngle", _offsetAngle);
}

Vector3 RollVehicleSuspensionV2::ProbeAxis() const {
    return _vehicle->Up();
}

Quaternion RollVehicleSuspensionV2::TiltFor(Vector3 line) const {
    // The clamp comes before the offset, so the offset can carry the part past the limit: 35
    // degrees becomes 20 by default, and the offset is applied on top.
    const float angle =
        Clamp(AngleOfLine(line, _vehicle->Forward(), _vehicle->Right()), -_maxRotationAngle, _maxRotationAngle);
    return Quaternion::AngleAxis(angle, _axis) * Quaternion::Euler(_offsetAngle);
}

} // namespace Qel::Lumo::Client
