#include "client/battle/movement_views/vehicles/vehicle_move_behaviour.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/character_attributes.h"
#include "shared/simulation/entity_utils.h"

namespace Qel::Lumo::Client {

void VehicleMoveBehaviour::Describe(Fields& fields) {
    BodyMoveBehaviour::Describe(fields);
    fields("bodyTurnSpeed", _turnSpeed);
    fields("bodyReverseSideAngle", _bodyReverseSideAngle);
    fields("forwardAccelerationCurve", _forward.accelerationCurve);
    fields("forwardMaxAcceleration", _forward.maxAcceleration);
    fields("forwardMaxSpeed", _forward.maxSpeed);
    fields("reverseAccelerationCurve", _reverse.accelerationCurve);
    fields("reverseMaxAcceleration", _reverse.maxAcceleration);
    fields("reverseMaxSpeed", _reverse.maxSpeed);
    fields("sideAccelerationCurve", _side.accelerationCurve);
    fields("sideMaxAcceleration", _side.maxAcceleration);
    fields("sideMaxSpeed", _side.maxSpeed);
}

void VehicleMoveBehaviour::Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                                   ClientEntity& entity) {
    const auto attributes = CharacterAttributes::Find(config, sourceId, entity);
    if (!attributes) {
        return;
    }
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    attributes->Read(keys.BrakeForce, _brakeForce);
    attributes->Read(keys.TurnSpeed, _turnSpeed);
    attributes->Read(keys.TurnSpeedInPlace, _turnSpeedInPlace);
    attributes->Read(keys.VehicleReverseAngle, _bodyReverseAngle);
    attributes->Read(keys.VehicleReverseSideAngle, _bodyReverseSideAngle);
    attributes->Read(keys.MaxAcceleration, _forward.maxAcceleration);
    attributes->Read(keys.MaxSpeed, _forward.maxSpeed);
    attributes->Read(keys.ReverseMaxAcceleration, _reverse.maxAcceleration);
    attributes->Read(keys.ReverseMaxSpeed, _reverse.maxSpeed);
    attributes->Read(keys.SideMaxAcceleration, _side.maxAcceleration);
    attributes->Read(keys.SideMaxSpeed, _side.maxSpeed);
}

void VehicleMoveBehaviour::Steer(ClientEntity& entity, Vector2 stick, float deltaTime) {
    constexpr float SqrIdleStick = 0.1F;
    stick = {MathExt::GetThresholdResult(stick.x, _inputThreshold.x),
             MathExt::GetThresholdResult(stick.y, _inputThreshold.y)};
    if (LengthSquared(stick) < SqrIdleStick) {
        PhysicsUtils::Brake(entity, _brakeForce, deltaTime);
        return;
    }
    const Vector3 direction = Normalized(Quaternion::Euler(0, ViewAngle(entity), 0) * Vector3{stick.x, 0, stick.y});
    Accelerate(entity, direction);
    StopAtOtherRobots(entity);
    TurnHull(stick, direction, deltaTime);
}

void VehicleMoveBehaviour::Accelerate(ClientEntity& entity, Vector3 direction) const {
    const float angle = Angle(direction, _body->Forward());
    const MoveRestrictions limits = PhysicsUtils::BlendTowardsSide(angle > 90 ? _reverse : _forward, _side, angle);
    const Vector3 velocity = PhysicsUtils::VelocityOf(entity);
    entity.ReplaceVelocity({(direction * Length(velocity.XZ())).WithY(velocity.y)});
    entity.ReplaceAcceleration({direction * PhysicsUtils::GetAcceleration(limits, Length(velocity))});
    entity.ReplaceMaxLateralSpeed({limits.maxSpeed});
}

bool VehicleMoveBehaviour::DrivesInReverse(Vector2 stick, Vector3 direction) const {
    constexpr float FarSideways = 0.5F;
    if (_bodyReverseAngle < 0) {
        // Without a cone, it reverses whenever it drives away from where it looks.
        return stick.y < 0;
    }
    const float angle = Angle(direction.XZ(), _body->Forward().XZ());
    return std::abs(stick.x) > FarSideways ? angle > 180 - _bodyReverseSideAngle
                                           : stick.y < 0 && angle > 180 - _bodyReverseAngle;
}

void VehicleMoveBehaviour::TurnHull(Vector2 stick, Vector3 direction, float deltaTime) {
    const float turn =
        DeltaAngle(YawOf(_body->Forward()), YawOf(DrivesInReverse(stick, direction) ? -direction : direction));
    const float offLine = std::min(std::abs(turn), 180 - std::abs(turn));
    _deltaTurnAngle = Sign(turn) * Clamp(TurnRate(stick) * deltaTime, 0, offLine);
    _body->SetRotation(Quaternion::AngleAxis(_deltaTurnAngle, Vector3::Up) * _body->Rotation());
}

}
