/*
 * Turns the stick into a walking robot's body yaw, velocity and acceleration. Steer first removes
 * the dead zone, then UpdateMoveDirection turns the body and bends the velocity along it, and
 * UpdateAcceleration pushes or brakes. The order matters: UpdateMoveDirection decides _isReverse,
 * which selects both the speed settings and the Heading used afterwards.
 */
#include "client/battle/movement_views/mech_move_controller.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.MechMoveController");

// Compared with squared lengths, so the stick is idle below a deflection of 0.1.
constexpr float SqrIdleStick = 0.01F;

/// What lies beyond the threshold, stretched over the whole range again.
float ApplyDeadZone(float value, float threshold) {
    // With a threshold of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5, and 1 stays 1, so movement
    // starts from 0 without a jump. The threshold must be below 1.
    return std::abs(value) > threshold ? Sign(value) * (std::abs(value) - threshold) / (1 - threshold) : 0;
}

} // namespace

void MechMoveController::Describe(Fields& fields) {
    BodyMoveBehaviour::Describe(fields);
    fields("turnSpeed", _turnSpeed);
    fields("useStickInTurnSpeed", _useStickInTurnSpeed);
    fields("isEnableReverse", _isEnableReverse);
    fields("groundSpeed", _speeds.forward);
    fields("reverseSpeed", _speeds.reverse);
}

void MechMoveController::ReadAttributes(const CharacterAttributes& attributes) {
    // Saved up front because the base call may overwrite it.
    const SpeedSettings authoredReverse = _speeds.reverse;
    BodyMoveBehaviour::ReadAttributes(attributes);
    // One that cannot back up by itself may still be steered backwards by its body's direction.
    if (!_isEnableReverse) {
        _speeds.reverse = authoredReverse;
    }
}

void MechMoveController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    BodyMoveBehaviour::EmbedToEntity(contexts, entity);
    // Must precede the check below, so that a bot's robot gets no reverse movement component here.
    if (IsOwnedByBot(contexts, entity)) {
        _isEnableReverse = false;
        _useStickInTurnSpeed = false;
    }
    if (_isEnableReverse) {
        entity.ReplaceReverseMovement({_bodyReverseAngle});
    }
}

void MechMoveController::Steer(ClientEntity& entity, Vector2 stick, float deltaTime) {
    const Vector2 moveStick{ApplyDeadZone(stick.x, _inputThreshold.x), ApplyDeadZone(stick.y, _inputThreshold.y)};
    UpdateMoveDirection(entity, moveStick, deltaTime);
    StopAtOtherRobots(entity);
    UpdateAcceleration(entity, moveStick);
}

void MechMoveController::UpdateMoveDirection(ClientEntity& entity, Vector2 moveStick, float deltaTime) {
    // An idle stick leaves _isReverse as it was, so the robot brakes under the settings it was
    // moving with.
    if (LengthSquared(moveStick) < SqrIdleStick) {
        _deltaTurnAngle = 0;
        return;
    }
    // The stick is relative to the view: a view of 30 and a stick yaw of 90 ask for 120.
    const float targetYaw = ViewAngle(entity) + YawOf({moveStick.x, 0, moveStick.y});
    const float currentYaw = YawOf(Body().Forward());
    const Vector3 velocity = PhysicsUtils::VelocityOf(entity);

    const bool isReverse =
        _useBodyDirection ? moveStick.y < 0 : ReverseMovementComponentHelper::IsReverse(entity, currentYaw, targetYaw);
    // A change between forward and reverse drops the lateral speed and leaves turning to the next
    // tick. Otherwise the code below would carry the old speed straight over into the opposite
    // heading.
    if (std::exchange(_isReverse, isReverse) != isReverse) {
        entity.ReplaceVelocity({{0, velocity.y, 0}});
        return;
    }

    const float maxTurn = TurnRate(moveStick) * deltaTime * (_useStickInTurnSpeed ? std::abs(moveStick.x) : 1);
    // In reverse the back has to face the target: with the body at 0 and a target of 180 the
    // difference is 0, so the robot backs up without turning.
    Turn(Body(), Clamp(DeltaAngle(currentYaw, isReverse ? targetYaw + 180 : targetYaw), -maxTurn, maxTurn));

    constexpr float StandingSpeed = 0.01F;
    // The speed is kept and only its direction follows the body, with the vertical part untouched.
    if (const float speed = Length(velocity.XZ()); speed > StandingSpeed) {
        entity.ReplaceVelocity({(Vector3Utils::ToLateralNormalized(Heading()) * speed).WithY(velocity.y)});
    }
}

void MechMoveController::UpdateAcceleration(ClientEntity& entity, Vector2 moveStick) const {
    const SpeedSettings& settings = _isReverse ? _speeds.reverse : _speeds.forward;
    const Vector3 lateral = Vector3Utils::ToLateral(PhysicsUtils::VelocityOf(entity));
    entity.ReplaceMaxLateralSpeed({settings.maxSpeed});

    // When steering by body direction, a purely sideways stick only turns the robot, so it brakes.
    // The exact comparison with 0 works because the dead zone yields exactly 0.
    const bool brakes = LengthSquared(moveStick) < SqrIdleStick || (moveStick.y == 0 && _useBodyDirection);
    if (!brakes) {
        const float acceleration = PhysicsUtils::GetAcceleration(settings, Length(lateral));
        if (acceleration < 0) {
            Log.Info("Acceleration less zen zero!!! (acceleration={0:F2},current_speed={1:F2})", acceleration,
                     Length(lateral));
        }
        entity.ReplaceAcceleration({Heading() * acceleration});
    } else if (!PhysicsUtils::IsAtRest(lateral)) {
        // Braking is proportional to speed: with a force of 4, a speed of 5 is slowed by 20 and a
        // speed of 2.5 by 10. Once at rest, the component is removed.
        entity.ReplaceAcceleration({-_brakeForce * lateral});
    } else if (entity.hasAcceleration()) {
        entity.RemoveAcceleration();
    }
}

Vector3 MechMoveController::Heading() const {
    return _isReverse ? -Body().Forward() : Body().Forward();
}

} // namespace Qel::Lumo::Client
