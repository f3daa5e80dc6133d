/*
 * Leans a vehicle to match the ground at its four corners, and can pitch it nose down while it is
 * airborne. Embedding starts a process whose handler probes the ground again only after a
 * noticeable change, stores the result as a target rotation, and blends the object toward it while
 * a settling timer runs. Entities under remote control are left alone by the handler. The entity
 * reference must be set before the first probe and stay set while the process runs, because both
 * read the grounded state from it.
 */
#include "client/battle/movement_views/vehicles/vehicle_ground_orientation.h"

#include "base/fields.h"
#include "client/scene/carried_part.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Client {
namespace {

// Seconds of blending granted by a probe, and renewed while the vehicle is off the ground.
constexpr float OrientationTime = 1;

/// Zero unless all three corners found ground.
Vector3 NormalOf(const Maybe<Vector3>& a, const Maybe<Vector3>& b, const Maybe<Vector3>& c) {
    // The order of the corners decides which way the normal points. On level ground, front left,
    // front right, rear left gives (1, 0, 0) x (0, 0, -1) = (0, 1, 0), which is up.
    return a && b && c ? Normalized(Cross(*b - *a, *c - *a)) : Vector3::Zero;
}

} // namespace

void VehicleGroundOrientationControllerPart::Describe(Fields& fields) {
    fields.Required("frontLeftPoint", _frontLeftPoint);
    fields.Required("frontRightPoint", _frontRightPoint);
    fields.Required("rearLeftPoint", _rearLeftPoint);
    fields.Required("rearRightPoint", _rearRightPoint);
    fields("raycastDist", _raycastDist);
    fields("rotationSpeed", _rotationSpeed);
    fields("useClampRotation", _useClampRotation);
    fields("clampAngleX", _clampAngleX);
    fields("clampAngleZ", _clampAngleZ);
    fields("useFreeFall", _useFreeFall);
    fields("freeFallAngle", _freeFallAngle);
    fields("freeFallAngleSpeed", _freeFallAngleSpeed);
    fields("freeFallAngleDelay", _freeFallAngleDelay);
}

void VehicleGroundOrientationControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    constexpr float StartOrientationTime = 2;
    _entity = entity;
    _process.StartAfter(contexts, "VehicleGroundOrientationControllerPart", *this);
    UpdateTargetRotation();
    // Set after the probe, which resets the timer to OrientationTime, so that a newly embedded
    // vehicle gets the longer settling time.
    _groundOrientationTime = StartOrientationTime;
}

void VehicleGroundOrientationControllerPart::DetachFromEntity(ClientEntity&) {
    _process.Stop();
    _entity = nullptr;
}

ProcessState VehicleGroundOrientationControllerPart::AfterHandle(Contexts&, Shared::Entity&, float deltaTime) {
    if (!_entity->isRemoteControl()) {
        if (HasChanged()) {
            UpdateTargetRotation();
        }
        UpdateOrientation(deltaTime);
    }
    return ProcessState::Continue;
}

bool VehicleGroundOrientationControllerPart::HasChanged() const {
    constexpr float DeltaPositionBorder = 0.1F;
    constexpr float DeltaRotationBorder = 1;
    // Yaw is compared by the shortest way round, so 359.5 to 0.2 counts as 0.7 degrees and stays
    // under the border. A change of height alone does not trigger a probe.
    return std::abs(DeltaAngle(_lastBodyRotation, Object().LocalEulerAngles().y)) > DeltaRotationBorder ||
           !Vector3Utils::IsAlmostZero((Object().Position() - _lastBodyPosition).XZ(), DeltaPositionBorder) ||
           _entity->hasGrounded() != _lastGrounded;
}

void VehicleGroundOrientationControllerPart::UpdateTargetRotation() {
    _lastBodyPosition = Object().Position();
    _lastBodyRotation = Object().LocalEulerAngles().y;
    _lastGrounded = _entity->hasGrounded();
    _groundOrientationTime = OrientationTime;

    const Maybe<Vector3> frontLeft = FindGroundUnder(*_frontLeftPoint);
    const Maybe<Vector3> frontRight = FindGroundUnder(*_frontRightPoint);
    const Maybe<Vector3> rearLeft = FindGroundUnder(*_rearLeftPoint);
    const Maybe<Vector3> rearRight = FindGroundUnder(*_rearRightPoint);
    const Vector3 contact = _lastGrounded ? _entity->grounded().hit.normal : Vector3::Up;
    // The contact normal, or world up without one, keeps the sum usable when corners miss. Front
    // right and rear left belong to both triangles, so a miss at either drops both normals; a miss
    // at one of the other two drops just one.
    _targetRotation = StandingOn(
        Normalized(contact + NormalOf(frontLeft, frontRight, rearLeft) + NormalOf(rearRight, rearLeft, frontRight)));
    if (_useClampRotation) {
        _targetRotation = MathExt::ClampRotation(_targetRotation, {_clampAngleX, 0, _clampAngleZ}, true, false, true);
    }
}

Maybe<Vector3> VehicleGroundOrientationControllerPart::FindGroundUnder(const SceneObject& corner) const {
    using Vector3Utils::ToLateralNormalized;
    // Uses the flattened axes, so the probed spots keep their full spread however far the vehicle
    // is tilted. By default the ray runs from 2.5 above the vehicle's origin to 2.5 below it.
    const Vector3 offset = ToLateralNormalized(Object().Forward()) * corner.LocalPosition().z +
                           ToLateralNormalized(Object().Right()) * corner.LocalPosition().x;
    return ProbeGround(*this, Object().Position() + offset.WithY(_raycastDist / 2), Vector3::Down, _raycastDist)
        .Map(&CastHit::point);
}

void VehicleGroundOrientationControllerPart::UpdateOrientation(float deltaTime) {
    if (!_entity->hasGrounded()) {
        // Renewed on each airborne update, so the vehicle has the whole settling time left when it
        // lands.
        _groundOrientationTime = OrientationTime;
        if (_useFreeFall) {
            UpdateFreeFall(deltaTime);
            return;
        }
    }
    if (_groundOrientationTime > 0) {
        _groundOrientationTime -= deltaTime;
        // Covers a share of the remaining rotation: a speed of 5 and a step of 0.02 seconds close
        // a tenth of it.
        Object().SetRotation(Lerp(Object().Rotation(), _targetRotation, _rotationSpeed * deltaTime));
    }
}

void VehicleGroundOrientationControllerPart::UpdateFreeFall(float deltaTime) {
    constexpr float FlyChangeRotationSpeed = 5;
    constexpr float StandingSpeed = 0.01F;
    _timeInAir += deltaTime;
    if (_timeInAir < _freeFallAngleDelay) {
        return;
    }
    const Vector3 lateral = Vector3Utils::ToLateral(PhysicsUtils::VelocityOf(*_entity));
    // A vehicle with hardly any lateral speed has no usable direction of travel, so its own
    // forward axis stands in.
    const Vector3 travel = Vector3Utils::IsAlmostZero(lateral, StandingSpeed) ? Object().Forward() : lateral;
    const Vector3 nose = ProjectOnPlane(travel, Object().Up());
    // Degrees still to dive. With a wanted angle of 25, a nose 10 degrees above level has 35 to
    // go, and one 20 degrees below level has 5.
    const float missingDive = _freeFallAngle + Angle(Vector3Utils::ToLateral(travel), nose) * (nose.y > 0 ? 1 : -1);
    if (std::abs(missingDive) < 1) {
        return;
    }
    const Quaternion dive =
        Quaternion::AngleAxis(std::min(missingDive, _freeFallAngleSpeed * deltaTime), Cross(Object().Up(), nose));
    Object().SetRotation(
        Lerp(Object().Rotation(), StandingOn(dive * Object().Up()), FlyChangeRotationSpeed * deltaTime));
}

Quaternion VehicleGroundOrientationControllerPart::StandingOn(Vector3 normal) const {
    // Deriving forward from the current right axis keeps the heading while the up axis changes:
    // right (1, 0, 0) and normal (0, 1, 0) give forward (0, 0, 1).
    return Quaternion::LookRotation(Cross(Object().Right(), normal), normal);
}

} // namespace Qel::Lumo::Client
