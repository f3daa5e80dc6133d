#pragma once

#include <cstdint>
#include <string>

#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/physics/movement_components.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The shape of a jump, in metres and seconds, and the factor on damage taken during it.
struct JumpAbilityComponent {
    std::uint32_t jumpDirection = 0;
    float jumpHeight = 0;
    float jumpDistance = 0;
    float jumpLateralSpeed = 0;
    float fallGravityMod = 0;
    float groundCheckDelay = 0;
    int jumpAbilityType = 0;
    float damageMod = 0;

    void DescribeWire(WireLayout& wire);
};

/// A jump under way.
struct JumpAbilityStateComponent {
    bool isCanJumpAgain = false;
    float gravity = 0;
    float originalGravity = 0;
    float jumpSpeed = 0;
    float timeInJump = 0;
    float fallGravityMul = 0;
};

/// A leap and the damage of its contact and landing, in metres and seconds.
struct LeaperAbilityComponent {
    float delayBeforeJump = 0;
    float turnSpeedBeforeJump = 0;
    bool disableAimToTarget = false;
    std::uint32_t collisionDamage = 0;
    float collisionRadius = 0;
    float minJumpHeight = 0;
    float maxJumpHeight = 0;
    float jumpDistance = 0;
    float minJumpDistance = 0;
    float jumpLateralSpeed = 0;
    std::uint32_t aoeDamage = 0;
    float aoeRadius = 0;
    bool aoeIgnoreObstacles = false;
    std::string aoeVfx;
    float blockInputTimeAfterJump = 0;
    std::uint32_t collisionDamageSourceId = 0;
    std::uint32_t aoeDamageSourceId = 0;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish a leap ability on this client.
struct ClientLeaperInitAbilityRequestComponent {
    RukEntityId abilityEntityId;
};

/// The landing point that the player chose with the guideline.
struct LeaperGuidelineTargetComponent {
    Vector3 destinationPosition;
};

/// Seconds until the robot leaps.
struct LeaperAimingStateComponent {
    float delay = 0;
};

/// A leap under way.
struct LeaperJumpStateComponent {
    float originalGravity = 0;
    float gravity = 0;
    float moveDistance = 0;
    Vector3 lastPosition;
};

/// The move behaviour that a remote leaper had in the previous frame.
struct LeaperRemoteTrackComponent {
    PhysicsMoveBehaviourKind lastMoveBehaviourKind{};
};

/// The activation whose leap this client has already ended.
struct LeaperAbilityStoppedComponent {
    std::uint32_t activationNumber = 0;
};

/// The seconds of transport mode, its factor on damage, and the radius in which an obstacle ends it.
struct TransportModeAbilityComponent {
    float duration = 0;
    float damageReduction = 0;
    float radius = 0;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish a transport mode ability on this client.
struct ClientTransportModeInitAbilityRequestComponent {
    RukEntityId abilityEntityId;
};

/// The activation that this client has already asked the server to end.
struct TransportModeAbilityStoppedComponent {
    std::uint32_t activationNumber = 0;
};

} // namespace Qel::Lumo::Shared
