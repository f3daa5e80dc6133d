#pragma once

#include <span>

#include "shared/motion/move_behaviour.h"
#include "shared/views/physics_view.h"

namespace Qel::Lumo::Shared {

namespace PhysicsUtils {

/// Metres per second squared, for a body without a gravity of its own.
inline constexpr float DefaultGravity = 9.8F;

/// Zero for an entity that has none.
Vector3 VelocityOf(const ClientEntity& entity);

/// The entity's velocity after one step of gravity and acceleration, under its speed factor and its lateral cap.
Vector3 IntegrateVelocity(const Contexts& contexts, const ClientEntity& entity, PhysicsImmunityKind immunity,
                          float deltaTime);
/// Slows the entity by a share of its speed each second, and stops it in the step that would overshoot.
void Brake(ClientEntity& entity, float brakeForce, float deltaTime);

/// Whether a body at this velocity counts as standing.
bool IsAtRest(Vector3 velocity);

/// Moves the entity's view with collisions, down slopes and steps if it is grounded, and returns where it arrived.
Vector3 MoveEntity(ClientEntity& entity, Vector3 newPosition);
bool IsSnapToGround(const ClientEntity& entity);
/// Puts a body somewhere other than by its own move; its view and the view's physics parts come along.
void CarryTo(ClientEntity& entity, Vector3 position);

void AddPhysicsPart(ClientEntity& entity, IPhysicsPart& part);
/// The parts of a view call this once they have finished their frame.
void SaveRootInternalStates(ClientEntity& entity);
void RestoreRootInternalStates(ClientEntity& entity);

/// Whether `point` is within `reach` of the box around the collider on every axis. If it is not, no point of the
/// collider comes as close on that axis, so a test of its nearest point can be spared.
bool IsNearBounds(const Collider& collider, Vector3 point, Vector3 reach);

/// The first of the hit points nearest to `point`; `point` itself without hits.
Vector3 GetNearHit(std::span<const CastHit> hits, Vector3 point);
/// The zone reaches half its height above and below its centre.
bool IsPositionInCylinderZone(Vector3 position, Vector3 zoneCenter, float zoneHeight, float zoneSqrRadius);

} // namespace PhysicsUtils

/// Moves that count against a projectile's range.
namespace MoveUtils {

/// Where the move ends once it is cut to the distance that the entity has left.
Vector3 RestrictMoveWithDistanceLifecycle(ClientEntity& entity, Vector3 from, Vector3 to);
/// One step at the entity's velocity.
Vector3 MoveForward(ClientEntity& entity, Vector3 currentPosition, float deltaTime);

} // namespace MoveUtils

/// Upright cylinders. The answer is the squared distance from the axis, or none outside.
namespace GeometryUtils {

Maybe<float> IsInCylinderSqr(Vector3 position, Vector3 center, float height, float sqrRadius);
inline Maybe<float> IsInCylinder(Vector3 position, Vector3 center, float height, float radius) {
    return IsInCylinderSqr(position, center, height, radius * radius);
}

} // namespace GeometryUtils

namespace ReverseMovementComponentHelper {

/// Whether the body should back up instead of turning round. Degrees.
bool IsReverse(const ClientEntity& entity, float currentAngle, float targetAngle);

} // namespace ReverseMovementComponentHelper

namespace EdgeFallComponentCompanion {

/// Zero removes the component.
void SetEdgeFall(ClientEntity& entity, Vector3 newValue);

} // namespace EdgeFallComponentCompanion

namespace VelocityCompanion {

/// Zero removes the component.
void SetVelocity(ClientEntity& entity, Vector3 newValue);

} // namespace VelocityCompanion

namespace GroundCheckerCompanion {

/// Probes now, whatever `Grounded` says.
bool IsOnGround(const ClientEntity& entity);

} // namespace GroundCheckerCompanion

} // namespace Qel::Lumo::Shared
