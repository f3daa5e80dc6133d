#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The factor that an active shield puts on its robot's speed.
struct ShieldComponent {
    float speedFactor = 0;

    void DescribeWire(WireLayout& wire);
};

/// A template's shield settings, bit-packed.
struct ShieldAbilitySettingsComponent {
    std::vector<std::uint8_t> settingsBuffer;

    void DescribeWire(WireLayout& wire);
};

/// For how many seconds the robot is invulnerable, and the cooldown after that.
struct UltraShieldAbilityComponent {
    float duration = 0;
    float cooldown = 0;

    void DescribeWire(WireLayout& wire);
};

/// Asks to finish an ultra shield on this client.
struct UltraShieldClientSpawnRequestComponent {
    RukEntityId abilityEntityId;
};

/// An energy shield's hit points and regeneration, and for how many seconds damage halts it.
struct SelfEnergyShieldComponent {
    std::uint32_t hitPoints = 0;
    float disableOnDamageCooldown = 0;
    float regenerateTickTime = 0;
    std::uint32_t regenerateHitPointsPerTick = 0;

    void DescribeWire(WireLayout& wire);
};

/// The entity id of the robot's energy shield.
struct SelfEnergyShieldRefComponent {
    std::uint32_t id = 0;

    void DescribeWire(WireLayout& wire);
};

/// The share of its health that the shield must reach for its loss to fire a perk.
struct SelfEnergyShieldFactionPerkTriggerDescriptionComponent {
    float energyShieldBarrier = 0;
};

/// Marks a shield that rises while its robot stands still.
struct PassiveShieldComponent {};

/// The passive shield's hit points, and how slow its robot must be for how many seconds.
struct PassiveShieldActivationSettingsComponent {
    std::uint32_t initialHitPoints = 0;
    std::uint32_t maxHitPoints = 0;
    float timeWithoutMove = 0;
    float speedThreshold = 0;

    void DescribeWire(WireLayout& wire);
};

/// The server's measurement of how still the robot stands.
struct PassiveShieldStateComponent {
    Vector3 lastGuardPosition;
    float defendDistance = 0;
    float defendDistanceMeasureTime = 0;
    float standsStillTime = 0;
};

} // namespace Qel::Lumo::Shared
