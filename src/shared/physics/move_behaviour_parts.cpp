/*
 * Connects a robot's ways of moving to its entity and carries out the step they share on the
 * ground. Limits come from the template's fields, are overridden by attributes in preparation, and
 * are used once the part is registered under its kind. In each step the derived class steers,
 * usually through the helpers here, the ledge's push is added, and the body's transform is copied
 * to the entity for the move that follows.
 */
#include "shared/physics/move_behaviour_parts.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/input/input_components.h"
#include "shared/loadout/character_attributes.h"
#include "shared/motion/character_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/ground_check_utils.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Shared {

using namespace PhysicsMoveBehaviourCollectionComponentCompanion;

void MoveBehaviourPart::Describe(Fields& fields) {
    fields("immunity", _immunity);
}

void MoveBehaviourPart::Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                                ClientEntity& entity) {
    // Without attributes for this source, the template's values stay.
    if (const auto attributes = CharacterAttributes::Find(config, sourceId, entity)) {
        ReadAttributes(*attributes);
    }
}

void MoveBehaviourPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    // The kind is the key by which the move system finds the part, and detaching removes the entry
    // by the same key.
    DefinePhysicsBehaviour(entity, _kind, *this);
}

void MoveBehaviourPart::DetachFromEntity(ClientEntity& entity) {
    RemovePhysicsBehaviourDefinition(entity, _kind);
}

void DirectionalSpeeds::Describe(Fields& fields) {
    fields("forwardAccelerationCurve", forward.accelerationCurve);
    fields("forwardMaxAcceleration", forward.maxAcceleration);
    fields("forwardMaxSpeed", forward.maxSpeed);
    fields("reverseAccelerationCurve", reverse.accelerationCurve);
    fields("reverseMaxAcceleration", reverse.maxAcceleration);
    fields("reverseMaxSpeed", reverse.maxSpeed);
    fields("sideAccelerationCurve", side.accelerationCurve);
    fields("sideMaxAcceleration", side.maxAcceleration);
    fields("sideMaxSpeed", side.maxSpeed);
}

void DirectionalSpeeds::ReadGroundAttributes(const CharacterAttributes& attributes) {
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    // Only the maxima can be overridden; the acceleration curves stay as the template has them.
    attributes.Read(keys.MaxAcceleration, forward.maxAcceleration);
    attributes.Read(keys.MaxSpeed, forward.maxSpeed);
    attributes.Read(keys.ReverseMaxAcceleration, reverse.maxAcceleration);
    attributes.Read(keys.ReverseMaxSpeed, reverse.maxSpeed);
    attributes.Read(keys.SideMaxAcceleration, side.maxAcceleration);
    attributes.Read(keys.SideMaxSpeed, side.maxSpeed);
}

void GroundMoveBehaviour::Describe(Fields& fields) {
    MoveBehaviourPart::Describe(fields);
    fields("body", _body);
    fields("brakeForce", _brakeForce);
}

void GroundMoveBehaviour::ReadAttributes(const CharacterAttributes& attributes) {
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    attributes.Read(keys.BrakeForce, _brakeForce);
    attributes.Read(keys.TurnSpeed, _turnSpeed);
    _speeds.ReadGroundAttributes(attributes);
}

void GroundMoveBehaviour::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    // Built here because it needs the world's physics. `StopAtOtherRobots` relies on it: before
    // embedding, `value()` would throw.
    _hitScansService.emplace(World().Get<PhysicsWorld>(), 1, 1);
    MoveBehaviourPart::EmbedToEntity(contexts, entity);
}

void GroundMoveBehaviour::Execute(Contexts&, ClientEntity& entity, const InputComponent& input, float deltaTime) {
    // Steering writes the velocity, so the push has to be added afterwards or it would be
    // overwritten.
    Steer(entity, input.MoveDirection, deltaTime);
    GroundCheckUtils::UpdateEdgeFall(entity, deltaTime);
    // Copied after the turn, and before the move system adds this step's displacement to the
    // entity's position.
    entity.ReplacePosition({Body().Position()});
    entity.ReplaceBodyRotation({Body().Rotation()});
}

void GroundMoveBehaviour::Accelerate(ClientEntity& entity, Vector3 direction, float deltaTime) const {
    const LimitFactors factors = CurrentFactors();
    const float angle = Angle(direction, Body().Forward());
    // At 60 degrees the forward limits are blended with the side ones, at 120 the reverse ones;
    // exactly 90 counts as forward. The factors apply before the blend.
    const MoveRestrictions along = angle <= 90 ? MoveRestrictions(_speeds.forward).ScaledBy(factors.forward)
                                               : MoveRestrictions(_speeds.reverse).ScaledBy(factors.reverse);
    const MoveRestrictions limits =
        PhysicsUtils::BlendTowardsSide(along, MoveRestrictions(_speeds.side).ScaledBy(factors.side), angle);

    const Vector3 velocity = PhysicsUtils::VelocityOf(entity);
    // All horizontal speed is turned into the new direction, which therefore has to be of unit
    // length. A velocity of (3, -2, 4) sent along x asks for (5, 0, 0), and the next line puts the
    // fall of -2 back.
    const Redirection step = Redirect(entity, {direction * Length(velocity.XZ()), limits.maxSpeed}, deltaTime);
    entity.ReplaceVelocity({step.lateralVelocity.WithY(velocity.y)});
    entity.ReplaceAcceleration({direction * PhysicsUtils::GetAcceleration(limits, Length(velocity))});
    entity.ReplaceMaxLateralSpeed({step.maxSpeed});
}

void GroundMoveBehaviour::StopAtOtherRobots(ClientEntity& entity) {
    // Without a scan result, no stop is tried in this step.
    if (const auto scan = CharacterUtils::RequestScanCharacters(entity, _hitScansService.value(), Object())) {
        CharacterUtils::TryStopCharacterOnOther(entity, *scan, Object());
    }
}

void GroundMoveBehaviour::Turn(SceneObject& object, float degrees) {
    // Replaced, not summed: a step without a call leaves the last angle to be read.
    _deltaTurnAngle = degrees;
    // Multiplying from the left turns about the world's axis even if the object is tilted.
    object.SetRotation(Quaternion::AngleAxis(degrees, Vector3::Up) * object.Rotation());
}

} // namespace Qel::Lumo::Shared
