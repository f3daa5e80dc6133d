#pragma once

#include <cstdint>
#include <string>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The seconds of the phases of invisibility. In the last, a shot or a hit ends it.
struct InvisibilityAbilityComponent {
    float activationDelay = 0;
    float firstDuration = 0;
    float secondDuration = 0;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish an invisibility ability on this client.
struct ClientInvisibilityAbilityRequestComponent {
    RukEntityId abilityEntityId;
};

/// A stop of `stopTime` seconds, then extra hit points and a changed speed for `duration`.
struct HankAbilityComponent {
    float duration = 0;
    float cooldown = 0;
    float stopTime = 0;
    int temporaryHp = 0;
    float speedFactor = 0;
    Maybe<RukEntityId> absorberId;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish a Hank ability on this client.
struct ClientHankAbilityInitRequestComponent {
    RukEntityId abilityEntityId;
};

/// Seconds left of the stop.
struct HankPreparingStateComponent {
    float delay = 0;
};

/// A growing zone that slows and drains enemies, at a cost to the robot's own health.
struct DaruviAbilityComponent {
    float duration = 0;
    float cooldown = 0;
    float selfDamageTickTime = 0;
    std::uint32_t selfDamageAmountPerTick = 0;
    float minHealthPercent = 0;
    float zoneHeight = 0;
    float zoneRadius = 0;
    float actualZoneRadius = 0;
    float zoneRadiusSpeed = 0;
    float zoneDamage = 0;
    float zoneSpeedFactor = 0;
    float vampiringFactor = 0;
    std::string vfx;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish a Daruvi ability on this client.
struct ClientDaruviAbilitySpawnRequestComponent {
    RukEntityId abilityEntityId;
};

/// The reach of a drone volley and the health that its hits restore.
struct SwarmAbilityComponent {
    float activationDelay = 0;
    float targetingRadiusSqr = 0;
    float targetingHeight = 0;
    int restoreHealthAbsolute = 0;
    float restoreHealthPercent = 0;
    float restoreHealthDelay = 0;
    float cooldownPerTarget = 0;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish a swarm ability on this client.
struct SwarmClientInitAbilityRequestComponent {
    RukEntityId abilityEntityId;
};

/// The swarm is in use.
struct SwarmAbilityBlockedComponent {};

/// The volley has not been released yet.
struct SwarmShootDelayComponent {};

/// A volley under way: when it began, and the shot counts of the drones that have not fired.
struct SwarmServerStateComponent {
    float startTime = 0;
    OrderedMap<RukEntityId, int> waitWeaponShooting;
};

/// Marks the client's process of one volley.
struct SwarmClientStateComponent {
    RukEntityId swarmId;
};

/// Marks a drone of a swarm.
struct SwarmWeaponComponent {
    RukEntityId swarmAbilityId;
};

/// The swarm whose robot this process heals.
struct SwarmAbilityReferenceComponent {
    RukEntityId swarmAbilityId;
};

/// Seconds that a spawn has to wait.
struct SpawnDelayRequiredComponent {
    float value = 0;

    void DescribeWire(WireLayout& wire);
};

/// A spawn that waits for its delay.
struct SpawnRequestComponent {
    float delay = 0;
    Vector3 position;
    Vector3 direction;
};

} // namespace Qel::Lumo::Shared
