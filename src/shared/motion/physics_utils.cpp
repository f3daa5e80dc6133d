/*
 * Works out how entities move: the velocity for a step, braking, the move of the body through its
 * physics view, and the small tests for zones, ground and angles. `Brake` only writes acceleration
 * and a speed cap, which `IntegrateVelocity` later turns into a velocity. `MoveEntity` takes a
 * target position and returns where the body really got to. Several components stand for a value
 * by being there at all, so a zero velocity or edge fall is stored as no component.
 */
#include "shared/motion/physics_utils.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/speed_factors.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

namespace PhysicsUtils {

Vector3 VelocityOf(const ClientEntity& entity) {
    return entity.hasVelocity() ? entity.velocity().value : Vector3::Zero;
}

// The order counts: gravity, then the ground, then acceleration, then the cap. The speed factor
// scales acceleration and cap, but not gravity.
Vector3 IntegrateVelocity(const Contexts& contexts, const ClientEntity& entity, PhysicsImmunityKind immunity,
                          float deltaTime) {
    constexpr float MaxSinkSpeed = 0.01F;
    // An entity without an identity has no factor to look up and moves at its plain speed.
    const float speedFactor =
        entity.hasEntityIdentity() ? GetSpeedFactor(contexts.server(), entity.entityIdentity().value, immunity) : 1;

    Vector3 velocity = VelocityOf(entity);
    velocity.y -= (entity.hasGravity() ? entity.gravity().Value : DefaultGravity) * deltaTime;
    // On the ground the fall does not build up: gravity 10 over 0.02 s gives -0.2, which becomes
    // 0. Upward speed is left alone, so a jump can start.
    if (entity.hasGrounded() && velocity.y < -MaxSinkSpeed) {
        velocity.y = 0;
    }
    if (entity.hasAcceleration()) {
        velocity += speedFactor * entity.acceleration().Value * deltaTime;
    }
    // Only the horizontal part is capped, so a fall may be faster.
    return entity.hasMaxLateralSpeed()
               ? Vector3Utils::ClampLateralLength(velocity, speedFactor * entity.maxLateralSpeed().Value)
               : velocity;
}

// Slows in proportion to speed: force 5 over 0.02 s takes a tenth, so 10 becomes 9. The result is
// only set up here and takes effect when the velocity is integrated.
void Brake(ClientEntity& entity, float brakeForce, float deltaTime) {
    const Vector3 lateral = Vector3Utils::ToLateral(VelocityOf(entity));
    const Vector3 braking = -brakeForce * lateral;
    // Negative when the step would turn the motion round, which happens once force times time is
    // over 1. Force 60 over 0.02 s gives 1.2, so the entity stops at once.
    const bool wouldOvershoot = Dot(lateral, lateral + braking * deltaTime) < 0;
    if (!entity.hasVelocity() || wouldOvershoot) {
        // This takes the vertical speed away too.
        EntityUtils::SafeRemoveComponent<VelocityComponent>(entity);
        EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
    } else {
        entity.ReplaceAcceleration({braking});
        // Capped at the present speed, so that nothing speeds the entity up sideways while it
        // brakes.
        entity.ReplaceMaxLateralSpeed({Length(lateral)});
    }
}

bool IsAtRest(Vector3 velocity) {
    // A squared limit: it stands for a speed of 0.1, vertical motion included.
    constexpr double MaxSqrSpeed = 0.01;
    return LengthSquared(velocity) <= MaxSqrSpeed;
}

Vector3 MoveEntity(ClientEntity& entity, Vector3 newPosition) {
    auto* view = ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity);
    if (view == nullptr) {
        throw InvalidCastException("The view of a moving entity is not a physics view.");
    }
    // May differ from `newPosition` when something is in the way, so callers should go on from the
    // returned value.
    Vector3 reached = view->MoveTo(newPosition);
    // Only here is the position component written; for an entity in the air, that is left to the
    // caller.
    if (entity.hasGrounded() && entity.hasGroundChecker() && IsSnapToGround(entity)) {
        entity.ReplacePosition({reached});
        const float stickDistance = entity.grounded().stickDistance;
        // Set down where it stands already, as a walking robot is after most steps, it would go nowhere.
        if (!view->StandsWhereMoved() && entity.groundChecker().behaviour->HasGround(reached, stickDistance)) {
            reached = view->MoveTo(reached + Vector3::Down * stickDistance);
            entity.ReplacePosition({reached});
        }
    }
    return reached;
}

bool IsSnapToGround(const ClientEntity& entity) {
    const IPhysicsMoveBehaviour* behaviour =
        entity.hasPhysicsMoveBehaviour() ? PhysicsMoveBehaviourCollectionComponentCompanion::FindPhysicsBehaviour(
                                               entity, entity.physicsMoveBehaviour().behaviourKind)
                                         : nullptr;
    // Without a behaviour to ask, snapping is the default.
    return behaviour == nullptr || behaviour->SnapToGround();
}

void CarryTo(ClientEntity& entity, Vector3 position) {
    // Written first, because the view then takes its place from the entity. Unlike in
    // `MoveEntity`, having no physics view is fine here.
    entity.ReplacePosition({position});
    if (auto* view = ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity)) {
        view->UpdateViewWithDataFromEntity(false);
    }
    RestoreRootInternalStates(entity);
}

void AddPhysicsPart(ClientEntity& entity, IPhysicsPart& part) {
    // The state stays null until the first save, and restoring skips such a part.
    EntityUtils::GetOrAdd<PhysicsRootComponent>(entity).children.push_back({part, nullptr});
}

void SaveRootInternalStates(ClientEntity& entity) {
    if (entity.hasPhysicsRoot()) {
        for (PhysicsPartHolder& child : entity.physicsRoot().children) {
            child.physicsPart->Store(entity, child.physicsPartState);
        }
    }
}

void RestoreRootInternalStates(ClientEntity& entity) {
    if (entity.hasPhysicsRoot()) {
        for (const PhysicsPartHolder& child : entity.physicsRoot().children) {
            if (child.physicsPartState) {
                child.physicsPart->Restore(entity, *child.physicsPartState);
            }
        }
    }
}

bool IsNearBounds(const Collider& collider, Vector3 point, Vector3 reach) {
    const Bounds& box = collider.WorldBounds();
    const Vector3 apart = Abs(point - box.center) - box.extents;
    return apart.x <= reach.x && apart.y <= reach.y && apart.z <= reach.z;
}

Vector3 GetNearHit(std::span<const CastHit> hits, Vector3 point) {
    const auto nearest =
        std::ranges::min_element(hits, {}, [&](const CastHit& hit) { return DistanceSquared(hit.point, point); });
    // Without hits the point itself is returned.
    return nearest != hits.end() ? nearest->point : point;
}

bool IsPositionInCylinderZone(Vector3 position, Vector3 zoneCenter, float zoneHeight, float zoneSqrRadius) {
    return GeometryUtils::IsInCylinderSqr(position, zoneCenter, zoneHeight, zoneSqrRadius).HasValue();
}

} // namespace PhysicsUtils

// Each call uses up range, so call it once per move. With 8 of 10 used and a move of 3, it stops
// after 2 and the range is full.
Vector3 MoveUtils::RestrictMoveWithDistanceLifecycle(ClientEntity& entity, Vector3 from, Vector3 to) {
    if (!entity.hasDistanceLifecycle()) {
        return to;
    }
    DistanceLifecycleComponent& range = entity.distanceLifecycle();
    // Never below zero, so an overrun range stops the entity instead of sending it back.
    const float remaining = std::max(0.0F, range.MaxValue - range.TrackedValue);
    const float length = Distance(from, to);
    range.TrackedValue += std::min(length, remaining);
    return length < remaining ? to : from + Normalized(to - from) * remaining;
}

// The entity must have a velocity, which is read without a check.
Vector3 MoveUtils::MoveForward(ClientEntity& entity, Vector3 currentPosition, float deltaTime) {
    return RestrictMoveWithDistanceLifecycle(entity, currentPosition,
                                             currentPosition + entity.velocity().value * deltaTime);
}

// The height is centred: height 4 around y 10 takes in 8 to 12, edges included. Returns the
// squared horizontal distance, which spares a root.
Maybe<float> GeometryUtils::IsInCylinderSqr(Vector3 position, Vector3 center, float height, float sqrRadius) {
    const float sqrDistance = DistanceSquared(position.XZ(), center.XZ());
    return std::abs(position.y - center.y) <= height / 2 && sqrDistance <= sqrRadius ? Some(sqrDistance) : std::nullopt;
}

bool ReverseMovementComponentHelper::IsReverse(const ClientEntity& entity, float currentAngle, float targetAngle) {
    // The difference is wrapped first, so 170 and -170 are 20 degrees apart. With a reverse angle
    // of 60, a difference of 130 counts as reverse and 100 does not.
    return entity.hasReverseMovement() && std::abs(MathExt::ClampAngle180(currentAngle - targetAngle)) >=
                                              180 - entity.reverseMovement().bodyReverseAngle;
}

void EdgeFallComponentCompanion::SetEdgeFall(ClientEntity& entity, Vector3 newValue) {
    // Zero removes the component, so that `hasEdgeFall` is enough to tell whether there is a fall.
    if (newValue != Vector3::Zero) {
        entity.ReplaceEdgeFall({newValue});
    } else {
        EntityUtils::SafeRemoveComponent<EdgeFallComponent>(entity);
    }
}

void VelocityCompanion::SetVelocity(ClientEntity& entity, Vector3 newValue) {
    if (newValue != Vector3::Zero) {
        entity.ReplaceVelocity({newValue});
    } else {
        EntityUtils::SafeRemoveComponent<VelocityComponent>(entity);
    }
}

bool GroundCheckerCompanion::IsOnGround(const ClientEntity& entity) {
    // Asks the checker itself, not the grounded component that `MoveEntity` goes by.
    return entity.hasGroundChecker() && entity.groundChecker().behaviour->IsOnGround().HasValue();
}

} // namespace Qel::Lumo::Shared
