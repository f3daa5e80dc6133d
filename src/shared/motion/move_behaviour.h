#pragma once

// Motion: how a robot moves, its speed factors, and the physics helpers for characters.

#include "ecs_world/fwd.h"
#include "shared/foundation/any_ref.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Shared {

struct InputComponent;

/// What a move behaviour is not affected by.
enum class PhysicsImmunityKind { None = 0, Speed = 1, Travolator = 2 };
QEL_ENUM_NAMES(PhysicsImmunityKind, None, Speed, Travolator);

/// One way of moving. It steers by writing the entity's velocity, acceleration and speed cap; the physics then adds
/// gravity and moves the body. One with configured values also implements `IMetaDataSlave`.
class IPhysicsMoveBehaviour {
public:
    virtual ~IPhysicsMoveBehaviour() = default;
    virtual PhysicsImmunityKind Immunity() const = 0;
    /// Whether the body is pulled down to ground that is close below it.
    virtual bool SnapToGround() const { return true; }
    virtual void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) = 0;
};

/// An entity's move behaviours. It has the collection exactly while there is one.
namespace PhysicsMoveBehaviourCollectionComponentCompanion {

/// Throws when the kind is taken.
void DefinePhysicsBehaviour(ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind,
                            AnyRef<IPhysicsMoveBehaviour> behaviour);
void RemovePhysicsBehaviourDefinition(ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind);
/// Null when there is none of that kind.
IPhysicsMoveBehaviour* FindPhysicsBehaviour(const ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind);

} // namespace PhysicsMoveBehaviourCollectionComponentCompanion

// What a robot's walking behaviour tells its animations and its bot.

class IDeltaTurnAngle {
public:
    virtual ~IDeltaTurnAngle() = default;
    /// The degrees turned in the last step.
    virtual float GetDeltaTurnAngle() const = 0;
};

class IMaxSpeedProvider {
public:
    virtual ~IMaxSpeedProvider() = default;
    virtual float MaxSpeed() const = 0;
};

class IAiMoveDataProvider {
public:
    virtual ~IAiMoveDataProvider() = default;
    virtual float AiMoveSpeed() const = 0;
    virtual float AiMoveAcceleration() const = 0;
    virtual float AiTurnSpeed() const = 0;
};

/// A glide whose limits come in stages, by the height at which it began.
class IHoverMovement {
public:
    virtual ~IHoverMovement() = default;
    /// Goes to the last stage for the rest of the flight.
    virtual void SetMaxSpeed() = 0;
    virtual bool IsMaxFreeFall() const = 0;
};

} // namespace Qel::Lumo::Shared
