#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "base/maybe.h"
#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/hit_scan_handle.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IGroundCheckBehaviour;
class IPhysicsMoveBehaviour;
class IPhysicsPart;
class IPhysicsPartState;
class ITowerBehavior;

/// What moves a body.
enum class PhysicsMoveBehaviourKind : std::uint8_t {
    Unknown,
    Walk,
    FreeFall,
    Jump,
    LeaperAim,
    LeaperJump,
    TransportMode,
    HankPrepare,
};
QEL_ENUM_NAMES(PhysicsMoveBehaviourKind, Unknown, Walk, FreeFall, Jump, LeaperAim, LeaperJump, TransportMode,
               HankPrepare);

/// A part of a view with the state last stored for it.
struct PhysicsPartHolder {
    Handle<IPhysicsPart> physicsPart;
    std::shared_ptr<IPhysicsPartState> physicsPartState;
};

/// The entity's view is a body that the physics moves.
struct PhysicsComponent {};

/// Asks to bring the body in line with the entity.
struct SyncPhysicsComponent {};

/// The move behaviour that takes the place of walking and falling.
struct PhysicsMoveBehaviourComponent {
    PhysicsMoveBehaviourKind behaviourKind{};

    void DescribeWire(WireLayout& wire);
};

/// The move behaviours that the entity has.
struct PhysicsMoveBehaviourCollectionComponent {
    OrderedMap<PhysicsMoveBehaviourKind, AnyRef<IPhysicsMoveBehaviour>> behaviours;
};

/// A factor that `parent` puts on the speed of `target`.
struct PhysicsMoveSpeedFactorComponent {
    RukEntityId parent;
    RukEntityId target;
    float speedFactor = 0;

    void DescribeWire(WireLayout& wire);
};

/// The velocities that push the body in this frame, with a cap on their lateral sum.
struct PhysicsExternalForces {
    std::vector<Vector3> forces;
    Maybe<float> maxLateralSpeed;
};

/// The body is being pushed in this frame.
struct PhysicsUnderExternalForces {};

/// The view parts whose state is restored after the body was moved from outside.
struct PhysicsRootComponent {
    std::vector<PhysicsPartHolder> children;
};

/// Metres per second squared, before the speed factor.
struct AccelerationComponent {
    Vector3 Value;
};

/// Downward, in metres per second squared.
struct GravityComponent {
    float Value = 0;
};

/// The cap on horizontal speed, before the speed factor.
struct MaxLateralSpeedComponent {
    float Value = 0;
};

/// A push that slides the body off a ledge.
struct EdgeFallComponent {
    Vector3 value;
};

/// The body's ground probe.
struct GroundCheckerComponent {
    Handle<IGroundCheckBehaviour> behaviour;
};

/// The body stands on ground.
struct GroundedComponent {
    float checkDistance = 0;
    float stickDistance = 0;
    CastHit hit;
};

/// The body is close above the ground.
struct NearTheGroundComponent {};

/// The body backs up when it would have to turn by at least 180 degrees less this angle.
struct ReverseMovementComponent {
    float bodyReverseAngle = 0;
};

/// The turn of the last step in degrees, and the velocity in body space.
struct TankLateralMovementComponent {
    float deltaTurn = 0;
    Vector2 localLateralVelocity;
};

/// The part of the body that turns to aim.
struct TowerComponent {
    Handle<SceneObject> transform;
    Handle<ITowerBehavior> behavior;
};

/// The speed that a vehicle strives for.
struct VehicleTargetSpeedComponent {
    float Value = 0;
};

/// The angle of a vehicle's steered wheels, in degrees.
struct VehicleWheelsSteerAngleComponent {
    float Value = 0;
};

/// A projectile's pending cast.
struct ScheduledHitScanComponent {
    HitScanHandle handle;
};

} // namespace Qel::Lumo::Shared
