#pragma once

#include <cstdint>
#include <vector>

#include "base/hash.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// A weapon and a victim of its poison.
struct HermitDotAccumulatorKey {
    RukEntityId SourceId;
    RukEntityId VictimId;

    std::size_t GetHashCode() const { return HashOf(SourceId, VictimId); }
    bool operator==(const HermitDotAccumulatorKey&) const = default;
};

/// One stack of poison.
struct HermitDotInstantDamage {
    RukActorId SourceActorId;
    RukEntityId SourceId;
    std::uint32_t Amount = 0;
};

/// A template's regeneration, used where the configuration gives none.
struct HealthRegenerationPassiveAbilityComponent {
    float regenerateTickTime = 0;
    std::uint32_t regenerateHitPointsPerTick = 0;
    std::uint32_t regenerationSegments = 0;

    void DescribeWire(WireLayout& wire);
};

/// The speed factor of the mobility perk and its seconds.
struct MobilityPerkDescriptionComponent {
    float speedBoost = 0;
    float duration = 0;
};

/// The regeneration factor of the repair perk and its seconds.
struct RepairPerkDescriptionComponent {
    float regenerationBoost = 0;
    float regenerationBoostDuration = 0;
};

/// A repair perk in effect on a robot.
struct RepairPerkBoostComponent {
    RukEntityId parentId;
    float regenerationBoost = 0;
};

/// Factors on the damage and the threshold of poison stacks, and further stacks for each trigger.
struct AnnihilationPerkDescriptionComponent {
    float stackDamageMod = 0;
    float stackActivationThresholdMod = 0;
    int stackAdditionalCount = 0;
};

/// The shares of its full health that a robot regains from its poison.
struct SupportPerkDescriptionComponent {
    float regenerationOnStack = 0;
    float regeneration = 0;
};

/// The share of a weapon's damage that returns to its robot as health.
struct LifeStealComponent {
    RukEntityId parentId;
    float lifeStealPercent = 0;
};

/// A share of the damage is dealt again after a delay.
struct LifeStealDestructionSpecializationComponent {
    float deferredDamagePercent = 0;
    float deferredDamageDelay = 0;
    bool disableLifeSteal = false;
};

/// Stolen life may exceed full health by this much.
struct LifeStealSurvivalSpecializationComponent {
    std::uint32_t additionalHealth = 0;
};

/// Marks the absorber that holds that excess.
struct LifeStealDamageAbsorberComponent {};

/// How poison builds up and burns; there is one coefficient for each stack that a victim can hold.
struct HermitDotGlobalSettings {
    float damageAccumulationTimeoutSeconds = 0;
    float instantDamageDelaySeconds = 0;
    std::vector<float> instantDamageCoefficients;
    float dotDurationSeconds = 0;
    float dotTickDurationSeconds = 0;
    float dotPercentFromInstanceDamage = 0;

    void DescribeWire(WireLayout& wire);
};

/// The damage of one poison stack from this robot.
struct HermitDotCharacterSettings {
    std::uint32_t instantDamageAmount = 0;

    void DescribeWire(WireLayout& wire);
};

/// The damage that this weapon must deal to one victim to add a poison stack.
struct HermitDotWeaponSettings {
    std::uint32_t incomingDamageAccumulationThreshold = 0;

    void DescribeWire(WireLayout& wire);
};

/// The damage that one weapon has dealt to one victim towards a stack.
struct HermitDotAccumulator {
    HermitDotAccumulatorKey key;
    RukEntityId victimId;
    std::uint32_t damageAmount = 0;
};

/// The stacks that wait to burst on a victim.
struct HermitDotDelayedInstantDamage {
    RukEntityId victimId;
    std::vector<HermitDotInstantDamage> deferredDamage;
};

/// Poison that burns on after its stack has burst.
struct HermitDotEffect {
    RukEntityId victimId;
    RukActorId sourceActorId;
    RukEntityId sourceId;
    std::uint32_t damageToDeal = 0;
    std::uint32_t damagePerTick = 0;
    float tick = 0;
    float tickDuration = 0;
};

} // namespace Qel::Lumo::Shared
