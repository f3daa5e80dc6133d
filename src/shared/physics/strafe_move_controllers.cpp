/*
 * Steers robots by a stick that is read relative to the view, and adds the rules of a hover. The
 * base brakes, or accelerates and turns the body. The hover picks a height band when it takes off,
 * and CurrentFactors reads its speed factors from that band; Redirect limits how fast its velocity
 * and its speed cap change. Execute updates the band before it hands over to the base, so the
 * factors fit the current frame.
 */
#include "shared/physics/strafe_move_controllers.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/sight.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Shared {

using namespace PhysicsMoveBehaviourCollectionComponentCompanion;

void StrafeMoveControllerBase::Describe(Fields& fields) {
    GroundMoveBehaviour::Describe(fields);
    _speeds.Describe(fields);
    fields("turnSpeed", _turnSpeed);
}

void StrafeMoveControllerBase::Steer(ClientEntity& entity, Vector2 stick, float deltaTime) {
    // Compared with a squared length, so the stick has to be pushed by about 0.32 to count.
    constexpr float SqrDeadZone = 0.1F;
    if (LengthSquared(stick) < SqrDeadZone) {
        _deltaTurnAngle = 0;
        PhysicsUtils::Brake(entity, _brakeForce, deltaTime);
        return;
    }
    // Without a sight the stick is relative to the body's own yaw, and the body isn't turned
    // below.
    const float viewAngle = entity.hasSight() ? SightComponentHelper::GetViewAngle(entity) : Body().EulerAngles().y;
    // Normalizing drops how far the stick is pushed; only its direction is passed on.
    Accelerate(entity, Normalized(Quaternion::Euler(0, viewAngle, 0) * Vector3{stick.x, 0, stick.y}), deltaTime);
    StopAtOtherRobots(entity);
    if (entity.hasSight()) {
        const float maxTurn = _turnSpeed * deltaTime;
        // DeltaAngle goes the short way round: from 350 to 10 degrees is 20. At 180 degrees per
        // second, a frame of 0.02 s turns the body by at most 3.6 of them.
        Turn(Object(), Clamp(DeltaAngle(YawOf(Object().Forward()), viewAngle), -maxTurn, maxTurn));
    }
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
    // MeasureHeightBand reads the last entry and SetMaxSpeed subtracts one from the size, so both
    // need a list that isn't empty.
    if (_freeFallMods.empty()) {
        throw LumoException("A hover needs at least one entry in freeFallMods.");
    }
}

void CharacterHoverWithStrafeMoveController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    StrafeMoveControllerBase::EmbedToEntity(contexts, entity);
    // Registers the same controller for free fall, so that it also steers in the air.
    // DetachFromEntity has to take this back.
    DefinePhysicsBehaviour(entity, PhysicsMoveBehaviourKind::FreeFall, *this);
    // Starting as if on the ground makes a hover that is embedded in mid-air measure its height in
    // the first Execute.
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
        // Later frames of the flight skip this, so a SetMaxSpeed call during the flight holds
        // until the landing resets the index.
        _freeFallIndex = MeasureHeightBand();
    }
    _lastIsOnGroundState = entity.hasGrounded();
    StrafeMoveControllerBase::Execute(contexts, entity, input, deltaTime);
}

std::size_t CharacterHoverWithStrafeMoveController::MeasureHeightBand() const {
    // The ray is as long as the highest band reaches, so a miss means that the body is above them
    // all.
    const auto ground =
        World().Get<PhysicsWorld>().Raycast(Body().Position(), -Body().Up(), _freeFallMods.back().maxHeight,
                                            LayerMask::Of(GameLayers::Default), Triggers::Ignore);
    std::size_t band = 0;
    // With heights of 2, 5 and 10, ground at 3 m gives band 1, ground at exactly 2 m gives band 0,
    // and a miss runs on to the last band.
    while (band + 1 < _freeFallMods.size() && (!ground || _freeFallMods[band].maxHeight < ground->distance)) {
        ++band;
    }
    return band;
}

GroundMoveBehaviour::LimitFactors CharacterHoverWithStrafeMoveController::CurrentFactors() const {
    const FreeFallMod& band = _freeFallMods.at(_freeFallIndex);
    return {band.forwardMaxSpeedMod, band.reverseMaxSpeedMod, band.sideMaxSpeedMod};
}

GroundMoveBehaviour::Redirection CharacterHoverWithStrafeMoveController::Redirect(const ClientEntity& entity,
                                                                                  const Redirection& wanted,
                                                                                  float deltaTime) const {
    const float previousCap = entity.hasMaxLateralSpeed() ? entity.maxLateralSpeed().Value : 0;
    // The cap rises at once but falls gradually: from 10 towards a wanted 5, with a deceleration
    // of 20 and a step of 0.1 s, it becomes 8.
    const float cap = std::max(wanted.maxSpeed, previousCap - _deceleration * deltaTime);
    const Vector3 lateral = Vector3Utils::ToLateral(PhysicsUtils::VelocityOf(entity));
    // With that cap of 8, a share of 0.1 and 0.1 s, the lateral velocity changes by at most 0.08
    // m/s in the step.
    return {MoveTowards(lateral, wanted.lateralVelocity, cap * deltaTime * _changeDirectionSpeed), cap};
}

} // namespace Qel::Lumo::Shared
