#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "platform/physics/physics_world.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A view controller whose body the physics moves.
class IPhysicsViewController {
public:
    virtual ~IPhysicsViewController() = default;
    virtual void UpdateEntityWithDataFromView() = 0;
    /// Brings the view to the entity's position and rotation; with `extrapolation`, through whatever is in the way.
    virtual void UpdateViewWithDataFromEntity(bool extrapolation) = 0;
    /// Moves with collisions and returns where the body arrived.
    virtual Vector3 MoveTo(Vector3 newPosition) = 0;
    /// Whether a move straight down from where the last `MoveTo` ended would go nowhere, asked before anything else
    /// has moved: false where that is not known.
    virtual bool StandsWhereMoved() const { return false; }
};

/// A view controller that animates right after this client has moved its body.
class IPhysicsAnimation {
public:
    virtual ~IPhysicsAnimation() = default;
    virtual void UpdatePhysicsAnimation(float deltaTime) = 0;
};

/// Marks a view controller whose body stays put when its states stop arriving.
class IPhysicsDisableExtrapolation {
public:
    virtual ~IPhysicsDisableExtrapolation() = default;
};

/// What a physics part keeps between `Store` and `Restore`.
class IPhysicsPartState {
public:
    virtual ~IPhysicsPartState() = default;
};

/// A part of a view with state in world space, such as a planted foot, that must come along when the body is carried.
class IPhysicsPart {
public:
    virtual ~IPhysicsPart() = default;
    /// `state` is null the first time, and afterwards what the part left in it.
    virtual void Store(ClientEntity& root, std::shared_ptr<IPhysicsPartState>& state) = 0;
    virtual void Restore(ClientEntity& root, const IPhysicsPartState& state) = 0;
};

/// Turns a body's tower.
class ITowerBehavior {
public:
    virtual ~ITowerBehavior() = default;
    /// On the controlling client: towards the aim.
    virtual void Execute(Contexts& contexts, ClientEntity& entity, float deltaTime) = 0;
    /// On the others: as replicated.
    virtual void SetRotation(Quaternion rotation) = 0;
};

/// The ground under a body.
struct GroundContact {
    float checkDistance = 0;
    float stickDistance = 0; ///< how far down the body follows slopes and steps
    Vector3 edgeFall;        ///< the acceleration that slides it off a ledge
    CastHit hit;
};

/// A body's ground probe. Both forms answer none in the air.
class IGroundCheckBehaviour {
public:
    virtual ~IGroundCheckBehaviour() = default;
    virtual Maybe<GroundContact> IsOnGround() = 0;
    /// As if the body stood at `origin`.
    virtual Maybe<GroundContact> IsOnGround(Vector3 origin, float distance) = 0;
    /// Whether `IsOnGround(origin, distance)` finds ground, without working out the rest of the contact.
    virtual bool HasGround(Vector3 origin, float distance) = 0;
};

} // namespace Qel::Lumo::Shared
