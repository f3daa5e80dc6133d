#pragma once

#include <cstdint>

#include "base/maybe.h"
#include "shared/combat/damage_source_info.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The entity is dead: who killed it, and for how many seconds it has been so.
struct DeadComponent {
    Maybe<RukActorId> killerId;
    float time = 0;

    void DescribeWire(WireLayout& wire);
};

/// The entity is destroyed after this many seconds.
struct DestroyComponent {
    float delay = 0;
};

/// The metres that a projectile has flown and may fly.
struct DistanceLifecycleComponent {
    float TrackedValue = 0;
    float MaxValue = 0;
};

/// The client frame in which the entity was made.
struct ClientCreateInfoComponent {
    std::uint32_t frame = 0;
};

/// What last damaged the robot, and so gets the credit for its death.
struct LastAcceptedDamageComponent {
    DamageSourceInfo lastDamageInfo;
};

/// A robot was killed.
struct KillEventComponent {
    RukActorId killerActor;
    RukActorId victimActor;
    RukEntityId victimEntity;
};

} // namespace Qel::Lumo::Shared
