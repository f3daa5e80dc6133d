#include "shared/physics/strafe_move_controllers.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/sight.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/ground_check_utils.h"
#include "shared/physics/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/character_attributes.h"
#include "shared/players/character_utils.h"
#include "shared/simulation/entity_utils.h"
#include "shared/simulation/game_layers.h"
#include "shared/simulation/input_components.h"

namespace Qel::Lumo::Shared {

using namespace PhysicsMoveBehaviourCollectionComponentCompanion;

void StrafeMoveControllerBase::Describe(Fields& fields) {
    fields("body", _body);
    fields("forwardAccelerationCurve", _forward.accelerationCurve);
    fields("forwardMaxAcceleration", _forward.maxAcceleration);
    fields("forwardMaxSpeed", _forward.maxSpeed);
    fields("reverseAccelerationCurve", _reverse.accelerationCurve);
    fields("reverseMaxAcceleration", _reverse.maxAcceleration);
    fields("reverseMaxSpeed", _reverse.maxSpeed);
    fields("sideAccelerationCurve", _side.accelerationCurve);
    fields("sideMaxAcceleration", _side.maxAcceleration);
    fields("sideMaxSpeed", _side.maxSpeed);
    fields("brakeForce", _brakeForce);
    fields("turnSpeed", _turnSpeed);
    fields("immunity", _immunity);
}

void StrafeMoveControllerBase::Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                                       ClientEntity& entity) {
    const auto attributes = CharacterAttributes::Find(config, sourceId, entity);
    if (!attributes) {
        return;
    }
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    attributes->Read(keys.BrakeForce, _brakeForce);
    attributes->Read(keys.TurnSpeed, _turnSpeed);
    attributes->Read(keys.MaxAcceleration, _forward.maxAcceleration);
    attributes->Read(keys.MaxSpeed, _forward.maxSpeed);
    attributes->Read(keys.ReverseMaxAcceleration, _reverse.maxAcceleration);
    attributes->Read(keys.ReverseMaxSpeed, _reverse.maxSpeed);
    attributes->Read(keys.SideMaxAcceleration, _side.maxAcceleration);
    attributes->Read(keys.SideMaxSpeed, _side.maxSpeed);
}

void StrafeMoveControllerBase::EmbedToEntity(Contexts&, ClientEntity& entity) {
    _hitScansService.emplace(World().Get<PhysicsWorld>(), 1, 1);
    DefinePhysicsBehaviour(entity, PhysicsMoveBehaviourKind::Walk, *this);
}

void StrafeMoveControllerBase::DetachFromEntity(ClientEntity& entity) {
    RemovePhysicsBehaviourDefinition(entity, PhysicsMoveBehaviourKind::Walk);
}

void StrafeMoveControllerBase::Execute(Contexts&, ClientEntity& entity, const InputComponent& input, float deltaTime) {
    constexpr float SqrDeadZone = 0.1F;
    if (LengthSquared(input.MoveDirection) < SqrDeadZone) {
        _deltaTurnAngle = 0;
        PhysicsUtils::Brake(entity, _brakeForce, deltaTime);
    } else {
        const float viewAngle = entity.hasSight() ? SightComponentHelper::GetViewAngle(entity) : Body().EulerAngles().y;
        Accelerate(
            entity,
            Normalized(Quaternion::Euler(0, viewAngle, 0) * Vector3{input.MoveDirection.x, 0, input.MoveDirection.y}),
            deltaTime);
        if (const auto scan = CharacterUtils::RequestScanCharacters(entity, _hitScansService.value())) {
            CharacterUtils::TryStopCharacterOnOther(entity, *scan, Object());
        }
        if (entity.hasSight()) {
            Rotate(viewAngle, deltaTime);
        }
    }
    GroundCheckUtils::UpdateEdgeFall(entity, deltaTime);
    entity.ReplacePosition({Body().Position()});
    entity.ReplaceBodyRotation({Body().Rotation()});
}

void StrafeMoveControllerBase::Accelerate(ClientEntity& entity, Vector3 direction, float deltaTime) const {
    const LimitFactors factors = CurrentFactors();
    const float angle = Angle(direction, Body().Forward());
    const MoveRestrictions along = angle <= 90 ? MoveRestrictions(_forward).ScaledBy(factors.forward)
                                               : MoveRestrictions(_reverse).ScaledBy(factors.reverse);
    const MoveRestrictions limits =
        PhysicsUtils::BlendTowardsSide(along, MoveRestrictions(_side).ScaledBy(factors.side), angle);

    const Vector3 velocity = PhysicsUtils::VelocityOf(entity);
    const Steering steering = Steer(entity, {direction * Length(velocity.XZ()), limits.maxSpeed}, deltaTime);
    entity.ReplaceVelocity({steering.lateralVelocity.WithY(velocity.y)});
    entity.ReplaceAcceleration({direction * PhysicsUtils::GetAcceleration(limits, Length(velocity))});
    entity.ReplaceMaxLateralSpeed({steering.maxSpeed});
}

void StrafeMoveControllerBase::Rotate(float targetYaw, float deltaTime) {
    const float maxTurn = _turnSpeed * deltaTime;
    _deltaTurnAngle = Clamp(DeltaAngle(YawOf(Object().Forward()), targetYaw), -maxTurn, maxTurn);
    Object().SetRotation(Quaternion::AngleAxis(_deltaTurnAngle, Vector3::Up) * Object().Rotation());
}

void FreeFallMod::Describe(Fields& fields) {
    fields("maxHeight", maxHeight);
    fields("forwardMaxSpeedMod", forwardMaxSpeedMod);
    fields("reverseMaxSpeedMod", reverseMaxSpeedMod);
    fields("sideMaxSpeedMod", sideMaxSpeedMod);
}

void CharacterHoverWithStrafeMoveController::Describe(Fields& fields) {
    StrafeMoveControllerBase::Describe(fields);
    fields("changeDirectionSpeed", _changeDirectionSpeed);
    fields("deceleration", _deceleration);
    fields("freeFallMods", _freeFallMods);
}

void CharacterHoverWithStrafeMoveController::OnLoaded() {
    if (_freeFallMods.empty()) {
        throw LumoException("A hover needs at least one entry in freeFallMods.");
    }
}

void CharacterHoverWithStrafeMoveController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    StrafeMoveControllerBase::EmbedToEntity(contexts, entity);
    DefinePhysicsBehaviour(entity, PhysicsMoveBehaviourKind::FreeFall, *this);
    _lastIsOnGroundState = true;
}

void CharacterHoverWithStrafeMoveController::DetachFromEntity(ClientEntity& entity) {
    StrafeMoveControllerBase::DetachFromEntity(entity);
    RemovePhysicsBehaviourDefinition(entity, PhysicsMoveBehaviourKind::FreeFall);
}

void CharacterHoverWithStrafeMoveController::Execute(Contexts& contexts, ClientEntity& entity,
                                                     const InputComponent& input, float deltaTime) {
    // The band is chosen once for each flight, as it leaves the ground.
    if (entity.hasGrounded()) {
        _freeFallIndex = 0;
    } else if (_lastIsOnGroundState) {
        _freeFallIndex = MeasureHeightBand();
    }
    _lastIsOnGroundState = entity.hasGrounded();
    StrafeMoveControllerBase::Execute(contexts, entity, input, deltaTime);
}

std::size_t CharacterHoverWithStrafeMoveController::MeasureHeightBand() const {
    const auto ground =
        World().Get<PhysicsWorld>().Raycast(Body().Position(), -Body().Up(), _freeFallMods.back().maxHeight,
                                            LayerMask::Of(GameLayers::Default), Triggers::Ignore);
    std::size_t band = 0;
    while (band + 1 < _freeFallMods.size() && (!ground || _freeFallMods[band].maxHeight < ground->distance)) {
        ++band;
    }
    return band;
}

StrafeMoveControllerBase::LimitFactors CharacterHoverWithStrafeMoveController::CurrentFactors() const {
    const FreeFallMod& band = _freeFallMods.at(_freeFallIndex);
    return {band.forwardMaxSpeedMod, band.reverseMaxSpeedMod, band.sideMaxSpeedMod};
}

StrafeMoveControllerBase::Steering CharacterHoverWithStrafeMoveController::Steer(const ClientEntity& entity,
                                                                                 const Steering& wanted,
                                                                                 float deltaTime) const {
    const float previousCap = entity.hasMaxLateralSpeed() ? entity.maxLateralSpeed().Value : 0;
    const float cap = std::max(wanted.maxSpeed, previousCap - _deceleration * deltaTime);
    const Vector3 lateral = Vector3Utils::ToLateral(PhysicsUtils::VelocityOf(entity));
    return {MoveTowards(lateral, wanted.lateralVelocity, cap * deltaTime * _changeDirectionSpeed), cap};
}

}
