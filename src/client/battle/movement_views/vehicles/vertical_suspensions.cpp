/*
 * Makes suspension parts follow the ground, either by swinging an arm so that its target reaches
 * wheel height or by sliding a body along an axis. The base class holds the probes, the last
 * ground point and the current speed. The parts that schedule raycasts do so in CustomBeforeUpdate
 * and collect them in CustomUpdate, so those calls must alternate in that order;
 * VerticalVehicleSuspension casts its rays directly while updating. Without ground, a part moves
 * toward its lower limit.
 */
#include "client/battle/movement_views/vehicles/vertical_suspensions.h"

#include "base/fields.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.VerticalRotationSuspension");

}

void VerticalSuspension::Describe(Fields& fields) {
    fields("body", _body);
    fields("root", _root);
    fields("groundCheckDistance", _groundCheckDistance);
    fields("speedUp", _up.speed);
    fields("accelerationUp", _up.acceleration);
    fields("speedDown", _down.speed);
    fields("accelerationDown", _down.acceleration);
}

void VerticalSuspension::Init(Contexts*, HitScansService* hitScansService) {
    _hitScansService = Ensure::NotNull(hitScansService, "hitScansService");
    _probes.clear();
    _body = _body ? *_body : Object();
    // Subclasses may set the root before calling this, and it is then kept.
    _root = _root ? _root : _body;
}

void VerticalSuspension::ScheduleProbe(Vector3 middle, Vector3 up) {
    _probes.push_back(_hitScansService->ScheduleRaycast(middle + up * _groundCheckDistance / 2, -up,
                                                        _groundCheckDistance, LayerMask::Of(GameLayers::Default)));
}

Maybe<Vector3> VerticalSuspension::CollectGround() {
    constexpr int GroundFoundFrameCount = 3;
    // A hit sets the count to 3 and the following misses lower it to 2, 1 and 0, so the last point
    // outlives two missed frames and is given up on the third. This bridges short gaps in the
    // ground.
    _groundFoundFrameCount = std::max(_groundFoundFrameCount - 1, 0);
    for (const HitScanHandle& probe : _probes) {
        // After the decrement the count is at most 2, so the first hit of a frame is accepted and
        // raises it to 3, which shuts out later ones. Probes therefore take priority in the order
        // they were scheduled.
        if (probe.GetHit().collider && _groundFoundFrameCount < GroundFoundFrameCount) {
            _groundFoundFrameCount = GroundFoundFrameCount;
            _groundPoint = probe.GetHit().point;
        }
        // Released whether or not it hit, as the list is cleared right after.
        probe.Release();
    }
    _probes.clear();
    return _groundFoundFrameCount > 0 ? Some(_groundPoint) : std::nullopt;
}

float VerticalSuspension::Step(bool down, float deltaTime) {
    if (std::exchange(_lastDownDirection, down) != down) {
        // A change of direction starts again from rest, so speed gained while dropping is not
        // carried into a rise.
        _speed = 0;
    }
    const Rate& rate = down ? _down : _up;
    _speed = MoveTowards(_speed, rate.speed, rate.acceleration * deltaTime);
    return _speed * deltaTime;
}

void SuspensionArm::Describe(Fields& fields) {
    VerticalSuspension::Describe(fields);
    fields.Required("target", _target);
    fields("offsetAngle", _offsetAngle);
}

void SuspensionArm::Init(Contexts* contexts, HitScansService* hitScansService) {
    VerticalSuspension::Init(contexts, hitScansService);
    // The arm is aimed along the line from body to target, which has no direction if they are the
    // same object. The error is logged and setup goes on.
    if (_target == _body) {
        Log.Error("Target and body are equal in {0}", Object().Name());
    }
    // Stored in the root's space, so that the rest position moves and tilts with the root.
    _targetOffset = _root->InverseTransformPoint(_target->Position());
    _hinge = _body->Get<HingeLimit>();
}

Vector3 SuspensionArm::RestPosition() const {
    return _root->TransformPoint(_targetOffset);
}

void SuspensionArm::FollowGround(Vector3 normal, Quaternion restRotation, float deltaTime) {
    constexpr float OnGroundBorder = -0.33F;
    constexpr float DeltaAngleBorder = 1;
    const Vector3 hub = _groundPoint + normal * _wheelRadius;
    const float rise = hub.y - _target->Position().y;
    // Allows a small gap: with ground at 0, a radius of 0.5 and the target at 0.7, the rise is
    // -0.2, which still counts as on the ground although the arm moves down.
    _onGround = rise >= OnGroundBorder;

    const float step = Step(rise < 0, deltaTime);
    const Quaternion wanted =
        Quaternion::LookRotation(hub - _body->Position(), _root->Up()) * Quaternion::Euler(_offsetAngle) * restRotation;
    // Differences of up to a degree are ignored, which keeps the arm from twitching; the hinge
    // limit is applied either way.
    if (Angle(_body->Rotation(), wanted) > DeltaAngleBorder) {
        _body->SetRotation(RotateTowards(_body->Rotation(), wanted, step));
    }
    _hinge->Apply();
}

void SuspensionArm::Drop(float degrees) {
    _onGround = false;
    _body->SetLocalRotation(_hinge->Limited(_body->LocalRotation() * Quaternion::AngleAxis(degrees, _hinge->Axis())));
}

void VerticalRotationSuspension::Describe(Fields& fields) {
    SuspensionArm::Describe(fields);
    fields("offset", _wheelRadius);
}

void VerticalRotationSuspension::Init(Contexts* contexts, HitScansService* hitScansService) {
    SuspensionArm::Init(contexts, hitScansService);
    // The body's rotation relative to its line to the target. Multiplied back in FollowGround, it
    // restores the initial rotation when the hub lies where the target was, if the offset angle is
    // zero.
    _diffRotation =
        Inverse(Quaternion::LookRotation(_target->Position() - _body->Position(), _root->Up())) * _body->Rotation();
}

void VerticalRotationSuspension::CustomBeforeUpdate(float) {
    // Scheduled first, so ground under the target's present place wins over ground under its rest
    // place.
    ScheduleProbe(_target->Position(), _target->Up());
    ScheduleProbe(RestPosition(), _root->Up());
}

void VerticalRotationSuspension::CustomUpdate(float deltaTime) {
    if (CollectGround()) {
        FollowGround(_root->Up(), _diffRotation, deltaTime);
    } else {
        Drop(Step(true, deltaTime));
    }
}

void VerticalVehicleSuspension::Describe(Fields& fields) {
    SuspensionArm::Describe(fields);
    fields("wheelRadius", _wheelRadius);
}

void VerticalVehicleSuspension::Init(Contexts* contexts, HitScansService* hitScansService) {
    // Must precede the base Init, which measures the target's offset in the root's space and would
    // otherwise fall back to the body.
    _root = Ensure::NotNull(Object().FindInParents<IViewController>(), "IViewController")->Transform();
    SuspensionArm::Init(contexts, hitScansService);
}

void VerticalVehicleSuspension::CustomUpdate(float deltaTime) {
    if (const Maybe<Vector3> normal = FindGround()) {
        FollowGround(*normal, Quaternion::Identity, deltaTime);
    } else {
        // Drops at full speed from the first frame, without the ramp that Step applies.
        Drop(_down.speed * deltaTime);
    }
}

Maybe<Vector3> VerticalVehicleSuspension::FindGround() {
    const Vector3 hub = _target->Position();
    const Vector3 reach = Vector3::Up * _groundCheckDistance;
    // Tried in order until one hits. With a check distance of 1, the rays cover 1 above the hub
    // down to the hub, then 1 below it along the target's own axis, then half a unit either side
    // of the hub, and last the same around the rest position. The first can find ground that the
    // hub has sunk beneath. What is returned is the ray's up axis, not the surface normal.
    for (const auto& [origin, up] : {std::pair{hub + reach, Vector3::Up},
                                     {hub, _target->Up()},
                                     {hub + reach / 2, Vector3::Up},
                                     {RestPosition() + reach / 2, Vector3::Up}}) {
        if (const Maybe<CastHit> ground = ProbeGround(*this, origin, -up, _groundCheckDistance)) {
            _groundPoint = ground->point;
            return up;
        }
    }
    return {};
}

void VerticalLinearSuspension::Describe(Fields& fields) {
    VerticalSuspension::Describe(fields);
    fields("groundOffset", _groundOffset);
    fields("topOffset", _topOffset);
    fields("bottomOffset", _bottomOffset);
    fields("up", _axis);
}

void VerticalLinearSuspension::Init(Contexts* contexts, HitScansService* hitScansService) {
    VerticalSuspension::Init(contexts, hitScansService);
    _axis = _axis == Vector3::Zero ? Vector3::Up : _axis;
    _center = _body->LocalPosition();
}

void VerticalLinearSuspension::CustomBeforeUpdate(float) {
    if (LodLevel() <= MaxLodLevel) {
        ScheduleProbe(RestPosition(), _root->Up());
    }
}

void VerticalLinearSuspension::CustomUpdate(float deltaTime) {
    // Collected before the detail check, so that probes scheduled earlier are released even if the
    // level has risen since.
    const Maybe<Vector3> ground = CollectGround();
    if (LodLevel() > MaxLodLevel) {
        _speed = 0;
        _body->SetLocalPosition(_center);
        return;
    }
    // Stands for no ground: it fails the grounded test below and is clamped to the bottom offset,
    // so the part sinks to its lowest position.
    float travel = -Infinity;
    if (ground) {
        const Vector3 toHub = *ground + _root->Up() * _groundOffset - RestPosition();
        travel = Length(toHub) * Sign(toHub.y);
    }
    // With a bottom offset of 0.2, a travel of -0.1 is within reach and counts as grounded, while
    // -0.3 does not and is clamped to -0.2.
    _onGround = travel >= 0 || -travel < _bottomOffset;
    const float step = ground ? Step(travel < 0, deltaTime) : _down.speed * deltaTime;
    _body->SetLocalPosition(
        MoveTowards(_body->LocalPosition(), _center + _axis * Clamp(travel, -_bottomOffset, _topOffset), step));
}

Vector3 VerticalLinearSuspension::RestPosition() const {
    // Goes through the parent because the body itself moves: measured from the body, the rest
    // position would shift with each step.
    return _body->Parent()->TransformPoint(_center);
}

} // namespace Qel::Lumo::Client
