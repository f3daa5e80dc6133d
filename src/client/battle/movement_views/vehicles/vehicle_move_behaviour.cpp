/*
 * Turns the stick into driving force and hull rotation. An idle stick brakes; otherwise the
 * vehicle is accelerated along the stick's direction as seen from the view, regardless of where
 * the hull points. The hull is then turned toward that direction, or toward its opposite when the
 * vehicle counts as reversing.
 */
#include "client/battle/movement_views/vehicles/vehicle_move_behaviour.h"

#include "base/fields.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"
#include "shared/loadout/character_attributes.h"
#include "shared/motion/physics_utils.h"

namespace Qel::Lumo::Client {

void VehicleMoveBehaviour::Describe(Fields& fields) {
    BodyMoveBehaviour::Describe(fields);
    fields("bodyTurnSpeed", _turnSpeed);
    fields("bodyReverseSideAngle", _bodyReverseSideAngle);
    _speeds.Describe(fields);
}

void VehicleMoveBehaviour::ReadAttributes(const CharacterAttributes& attributes) {
    BodyMoveBehaviour::ReadAttributes(attributes);
    attributes.Read(Model::MetaPredefinedAttributes::Character.VehicleReverseSideAngle, _bodyReverseSideAngle);
}

void VehicleMoveBehaviour::Steer(ClientEntity& entity, Vector2 stick, float deltaTime) {
    constexpr float SqrIdleStick = 0.1F;
    // Thresholds apply per axis before the idle test, which compares a squared length: 0.3 on one
    // axis gives 0.09 and brakes, 0.4 gives 0.16 and drives.
    stick = {MathExt::GetThresholdResult(stick.x, _inputThreshold.x),
             MathExt::GetThresholdResult(stick.y, _inputThreshold.y)};
    if (LengthSquared(stick) < SqrIdleStick) {
        PhysicsUtils::Brake(entity, _brakeForce, deltaTime);
        return;
    }
    const Vector3 direction = Normalized(Quaternion::Euler(0, ViewAngle(entity), 0) * Vector3{stick.x, 0, stick.y});
    Accelerate(entity, direction, deltaTime);
    StopAtOtherRobots(entity);
    TurnHull(stick, direction, deltaTime);
}

bool VehicleMoveBehaviour::DrivesInReverse(Vector2 stick, Vector3 direction) const {
    constexpr float FarSideways = 0.5F;
    if (_bodyReverseAngle < 0) {
        // Without a cone, it reverses whenever it drives away from where it looks.
        return stick.y < 0;
    }
    const float angle = Angle(direction.XZ(), Body().Forward().XZ());
    // A side angle of 45 means reversing once the direction is over 135 degrees from the nose,
    // even if the stick is not pulled back.
    return std::abs(stick.x) > FarSideways ? angle > 180 - _bodyReverseSideAngle
                                           : stick.y < 0 && angle > 180 - _bodyReverseAngle;
}

void VehicleMoveBehaviour::TurnHull(Vector2 stick, Vector3 direction, float deltaTime) {
    const float turn =
        DeltaAngle(YawOf(Body().Forward()), YawOf(DrivesInReverse(stick, direction) ? -direction : direction));
    const float offLine = std::min(std::abs(turn), 180 - std::abs(turn));
    // The cap prevents overshoot: with 3 degrees left, a step of 5 is cut to 3.
    Turn(Body(), Sign(turn) * Clamp(TurnRate(stick) * deltaTime, 0, offLine));
}

} // namespace Qel::Lumo::Client
